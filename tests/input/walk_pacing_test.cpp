// The redraw's walking poll and the timing around turns: key-walk lock, repeated-turn pace, chat mode's letters.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/mapper.hpp"
#include "input/support/events.hpp"
#include "input/walk_pacing.hpp"

namespace kemu::input {
namespace {

using namespace test;
using std::chrono::milliseconds;
using Step = std::optional<std::uint8_t>;

// Instants as milliseconds after an arbitrary start.
base::SteadyTime at(int ms) { return base::SteadyTime{} + std::chrono::seconds(10) + milliseconds(ms); }

TEST(WalkPacing, AutoRepeatedTurnsArePaced) {
    struct Case {
        int ms;
        bool repeat;
        bool sent;
    };
    const Case cases[] = {
        {0, false, true},   // the press turns at once
        {100, true, false}, {150, true, false},  // no repeat within 150 ms of the press
        {151, true, true},
        {200, true, false}, {251, true, false},  // then at most one per 100 ms
        {252, true, true},
        {260, false, true},  // a fresh press is never held back
    };
    WalkPacing pacing;
    for (const auto& c : cases) {
        EXPECT_EQ(pacing.turn(at(c.ms), c.repeat, false), c.sent) << "at " << c.ms << " ms";
    }
}

TEST(WalkPacing, ATurnTheWayThePlayerIsSteppingIsIgnoredAndLocksNothing) {
    WalkPacing pacing;
    EXPECT_FALSE(pacing.turn(at(0), false, true));
    EXPECT_FALSE(pacing.walk_locked(at(0)));
    // No turn time was recorded, so the next repeat is not held back.
    EXPECT_TRUE(pacing.turn(at(1), true, false));
}

TEST(WalkPacing, LockDeadlinesOnlyGrow) {
    struct Case {
        std::string name;
        void (*act)(WalkPacing&);
        int unlocked_at;
    };
    const Case cases[] = {
        {"a turn locks walking for 150 ms", [](WalkPacing& p) { p.turn(at(0), false, false); }, 150},
        {"a turn release locks walking for 200 ms", [](WalkPacing& p) { p.turn_released(at(0)); }, 200},
        {"a later deadline is kept",
         [](WalkPacing& p) {
             p.lock_walk_until(at(1000));
             p.turn_released(at(0));
         },
         1000},
        {"an earlier lock is extended",
         [](WalkPacing& p) {
             p.turn(at(0), false, false);
             p.turn_released(at(100));
         },
         300},
    };
    for (const auto& c : cases) {
        WalkPacing pacing;
        c.act(pacing);
        EXPECT_TRUE(pacing.walk_locked(at(c.unlocked_at - 1))) << c.name;
        EXPECT_FALSE(pacing.walk_locked(at(c.unlocked_at))) << c.name;
    }
}

// The road from key events to steps: events go through the mapper, the redraw polls.
struct Road {
    InputMapper mapper;
    WalkPacing pacing;
    WalkSettings settings;

    Action key(const InputEvent& event, int ms) {
        const Action action = mapper.process(event);
        // What the application does with turns in the game world.
        if (std::holds_alternative<action::Turn>(action)) {
            pacing.turn(at(ms), false, false);
        } else if (std::holds_alternative<action::TurnRepeat>(action)) {
            pacing.turn(at(ms), true, false);
        } else if (std::holds_alternative<action::TurnRelease>(action)) {
            pacing.turn_released(at(ms));
        }
        return action;
    }
    Step redraw(int ms) { return pacing.poll(mapper, settings, at(ms)); }
};

TEST(WalkPacing, ATapWalksOneStepAndAHeldKeyKeepsWalking) {
    Road road;
    road.key(press(Key::Left), 0);
    road.key(release(Key::Left), 5);
    EXPECT_EQ(road.redraw(16), Step{3});
    EXPECT_EQ(road.redraw(32), Step{});

    road.key(press(Key::Up), 40);
    EXPECT_EQ(road.redraw(48), Step{0});
    EXPECT_EQ(road.redraw(64), Step{0});  // held: the poll keeps asking, paced by the lock
    road.pacing.lock_walk_until(at(300));  // a step in progress
    EXPECT_EQ(road.redraw(200), Step{});
    EXPECT_EQ(road.redraw(300), Step{0});
    road.key(release(Key::Up), 310);
    EXPECT_EQ(road.redraw(320), Step{});
}

TEST(WalkPacing, ALockedStepWaitsForALaterRedraw) {
    Road road;
    road.pacing.lock_walk_until(at(100));
    road.key(press(Key::Left), 0);
    road.key(release(Key::Left), 10);
    EXPECT_EQ(road.redraw(50), Step{});
    EXPECT_TRUE(road.mapper.pending.set);
    EXPECT_EQ(road.redraw(100), Step{3});
    EXPECT_FALSE(road.mapper.pending.set);
}

TEST(WalkPacing, TurningHoldsWalkingBack) {
    Road road;
    EXPECT_EQ(road.key(press(Key::Up, kCtrl), 0), Action{action::Turn{Direction::North}});
    EXPECT_EQ(road.redraw(10), Step{});  // a turning key does not walk
    // Ctrl let go while the arrow stays down: the arrow's next auto-repeat walks, but not at once.
    road.key(release(Key::Up), 400);
    road.key(press(Key::Up), 410);
    EXPECT_EQ(road.redraw(599), Step{});
    EXPECT_EQ(road.redraw(600), Step{0});
}

TEST(WalkPacing, SettingsReachTheMapperOnEveryRedraw) {
    Road road;
    road.key(press(Key::Up), 0);
    road.key(press(Key::Right), 0);
    road.settings.smart_walk = false;
    EXPECT_EQ(road.redraw(10), Step{1});
    road.settings.smart_walk = true;
    EXPECT_EQ(road.redraw(20), Step{4});
}

TEST(WalkPacing, LettersTypedInChatModeNeverWalk) {
    Road road;
    road.settings.chat_mode = true;
    EXPECT_EQ(road.redraw(0), Step{});
    EXPECT_EQ(road.key(press(Key::W), 10), Action{action::None{}});
    road.key(release(Key::W), 20);
    EXPECT_EQ(road.redraw(30), Step{});

    // Chat mode ends just as a letter is typed: that letter does not walk for 100 ms.
    road.settings.chat_mode = false;
    EXPECT_EQ(road.redraw(1000), Step{});
    road.key(press(Key::W), 1001);
    EXPECT_EQ(road.redraw(1099), Step{});
    EXPECT_EQ(road.redraw(1100), Step{0});

    // The setting itself off: letters never walk, arrows do.
    road.key(release(Key::W), 1200);
    road.settings.wasd_walking = false;
    EXPECT_EQ(road.redraw(1300), Step{});
    road.key(press(Key::D), 1310);
    EXPECT_EQ(road.redraw(1320), Step{});
    road.key(press(Key::Down), 1330);
    EXPECT_EQ(road.redraw(1340), Step{2});
}

}  // namespace
}  // namespace kemu::input
