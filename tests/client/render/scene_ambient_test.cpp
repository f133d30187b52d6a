// The ambient animator: effect and missile lifetimes, animated numbers that merge on one square, the stacking
// of texts and the lifetime of talk, on synthetic instants.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "client/frame/ambient_animator.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace std::chrono_literals;
using kemu::game::ambient::AmbientEvent;
using kemu::game::ambient::AnimatedText;
using kemu::game::ambient::Effect;
using kemu::game::ambient::Missile;
using kemu::game::ambient::Talk;
using vandel::frame::AmbientAnimator;
using vandel::testing::Position;

// Feeds ambient events to the animator at chosen instants and checks which texts, effects,
// missiles and talk it holds, and for how long. Ingesting sets an entry's lifetime and a text's
// offset or merges it into an earlier one; pruning removes what has run out by the given time. The
// times are all counted from this arbitrary start, so no test waits on a real clock.
const kemu::base::SteadyTime t0{std::chrono::seconds{50}};
const Position square{100, 100, 7};

struct Ambient {
    kemu::dat::Things things = vandel::testing::scene_types({}, 5, 3, 2);
    AmbientAnimator animator;
    // One call is one snapshot: its events share the same start.
    void in(kemu::base::SteadyTime now, std::vector<AmbientEvent> events) { animator.ingest(events, things, now); }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& t : animator.texts) out.push_back(t.text);
        return out;
    }
};

TEST(AmbientAnimator, NumbersOnOneSquareMergeWithin400Ms) {
    const struct {
        std::string first, second;
        std::chrono::milliseconds apart;
        std::uint8_t second_colour;
        std::vector<std::string> shown;
    } cases[] = {
        {"-15", "-20", 300ms, 5, {"-35"}},
        {"-15", "-20", 400ms, 5, {"-35"}},
        {"-15", "-20", 401ms, 5, {"-15", "-20"}},
        {"+5", "7", 0ms, 5, {"12"}},
        {"-15", "-20", 0ms, 6, {"-15", "-20"}},      // another colour
        {"hit", "7", 0ms, 5, {"hit", "7"}},          // not a number
        {"-", "7", 0ms, 5, {"-", "7"}},              // a lone sign
        {"", "7", 0ms, 5, {"", "7"}},
        {"2147483647", "1", 0ms, 5, {"2147483647"}},  // saturating sum
        {"-2147483648", "-1", 0ms, 5, {"-2147483648"}},
        {"99999999999", "1", 0ms, 5, {"99999999999", "1"}},  // does not fit: no number
    };
    // Each case gets a new animator, so no text of an earlier case can take part in a merge.
    for (const auto& c : cases) {
        Ambient a;
        a.in(t0, {AnimatedText{c.first, square, 5}});
        // The limit is inclusive, with 400 ms still merging and 401 ms not. A sum is written
        // without a plus sign, so "+5" and "7" give "12".
        a.in(t0 + c.apart, {AnimatedText{c.second, square, c.second_colour}});
        EXPECT_EQ(a.texts(), c.shown) << c.first << " " << c.second << " " << c.apart.count();
    }
}

TEST(AmbientAnimator, MergedTextKeepsItsFirstStartAndLivesOneSecond) {
    Ambient a;
    a.in(t0, {AnimatedText{"-15", square, 5}});
    a.in(t0 + 300ms, {AnimatedText{"-20", square, 5}});
    a.animator.prune(t0 + 999ms);
    EXPECT_EQ(a.texts(), std::vector<std::string>{"-35"});
    // Counted from the first number's start: the "-20" that joined at 300 ms does not prolong the
    // text, which ends at exactly 1000 ms.
    a.animator.prune(t0 + 1000ms);
    EXPECT_TRUE(a.animator.texts.empty());
}

TEST(AmbientAnimator, NewerTextsStartBelowRisingOnes) {
    Ambient a;
    // Three colours in one snapshot: 0, 12, 24.
    a.in(t0, {AnimatedText{"a", square, 1}, AnimatedText{"b", square, 2}, AnimatedText{"c", square, 3},
              AnimatedText{"d", square, 4}});
    // Different colours never merge, so all four stay and push one another down.
    ASSERT_EQ(a.animator.texts.size(), 4u);
    EXPECT_EQ(a.animator.texts[0].offset, 0.0f);
    EXPECT_EQ(a.animator.texts[1].offset, 12.0f);
    EXPECT_EQ(a.animator.texts[2].offset, 24.0f);
    EXPECT_EQ(a.animator.texts[3].offset, 24.0f);  // never more than 24 below

    // 401 ms later the first has risen 19 pixels: 0 - 19 + 12 clamps to 0.
    Ambient b;
    b.in(t0, {AnimatedText{"-15", square, 5}});
    // One millisecond past the merge limit, so the same colour gives a second text.
    b.in(t0 + 401ms, {AnimatedText{"-20", square, 5}});
    ASSERT_EQ(b.animator.texts.size(), 2u);
    // The sum is -7, and a text never starts above its square.
    EXPECT_EQ(b.animator.texts[1].offset, 0.0f);
    // Another square starts at 0.
    b.in(t0 + 402ms, {AnimatedText{"x", {101, 100, 7}, 5}});
    EXPECT_EQ(b.animator.texts.back().offset, 0.0f);
}

TEST(AmbientAnimator, EffectsMissilesAndTalkLiveTheirTime) {
    Ambient a;
    a.in(t0, {Effect{square, 0}, Effect{square, 6}, Effect{square, 1},  // placeholder and past the table: none
              Missile{square, {101, 100, 7}, 1}, Missile{square, {104, 100, 7}, 2},
              Missile{square, {109, 100, 7}, 3}, Missile{square, {100, 100, 9}, 1}, Missile{square, square, 4},
              Talk{"Ann", "0123456789", square, 1}, Talk{"Bob", "0123456789", square, 3},
              Talk{"Cyd", "0123456789", square, 16}});
    ASSERT_EQ(a.animator.effects.size(), 1u);
    EXPECT_EQ(a.animator.effects[0].lifetime_ms, 150u);  // 2 phases of 75 ms
    std::vector<std::uint32_t> flights;
    for (const auto& m : a.animator.missiles) flights.push_back(m.lifetime_ms);
    // The first three cross 1, 4 and 9 squares, which fits 150 ms times the square root of the
    // distance. Of the last two, which cover no ground sideways, one is dropped and the other gets
    // 75 ms.
    EXPECT_EQ(flights, (std::vector<std::uint32_t>{150, 300, 450, 75}));
    std::vector<std::uint32_t> talk;
    for (const auto& t : a.animator.talk) talk.push_back(t.lifetime_ms);
    // All three texts are ten characters long, so the difference comes from the number passed last
    // with each talk.
    EXPECT_EQ(talk, (std::vector<std::uint32_t>{3000, 6000, 6000}));

    // One millisecond before the effect's 150 ms are over, so it must still be there.
    a.animator.prune(t0 + 149ms);
    EXPECT_EQ(a.animator.effects.size(), 1u);
    EXPECT_EQ(a.animator.missiles.size(), 3u);  // the 75 ms one is gone
    a.animator.prune(t0 + 3000ms);
    EXPECT_TRUE(a.animator.effects.empty());
    EXPECT_TRUE(a.animator.missiles.empty());
    // The 3000 ms talk ends at exactly its lifetime; the two of 6000 ms stay.
    EXPECT_EQ(a.animator.talk.size(), 2u);
    // Clearing the texts takes talk away too, whatever time it has left.
    a.animator.clear_texts();
    EXPECT_TRUE(a.animator.talk.empty());
}

}  // namespace
