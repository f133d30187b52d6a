// The walk animator's glides, queue and pruning, the foot clock and the item clocks, on synthetic instants.

#include <gtest/gtest.h>

#include <chrono>

#include "client/frame/walk_animator.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace std::chrono_literals;
using vandel::frame::FootClock;
using vandel::frame::WalkAnimator;
using vandel::testing::Position;
using vandel::testing::SnapshotBuilder;

const kemu::base::SteadyTime t0{std::chrono::seconds{1000}};
constexpr std::uint32_t player = 0x10000001;
constexpr std::uint32_t monster = 0x40000010;

// speed 300 on the default ground: 500 ms a step; speed 500: 300 ms.
struct Scene {
    kemu::dat::Things things = vandel::testing::scene_types({});
    WalkAnimator walk{t0};

    void at(kemu::base::SteadyTime now, Position p, std::uint16_t speed = 300, bool predicted = false,
            std::uint32_t id = monster) {
        SnapshotBuilder b;
        b.creature(p, vandel::testing::creature(id, speed));
        const auto s = b.build();
        walk.on_snapshot(*s.world, s, things, now, predicted);
    }
};

void expect_offset(std::pair<float, float> got, float x, float y) {
    EXPECT_FLOAT_EQ(got.first, x);
    EXPECT_FLOAT_EQ(got.second, y);
}

TEST(WalkAnimator, FirstSnapshotAndJumpsStartNoGlide) {
    Scene s;
    s.at(t0, {100, 100, 7});
    EXPECT_TRUE(s.walk.motions.empty());
    s.at(t0 + 10ms, {102, 100, 7});  // two squares at once
    EXPECT_TRUE(s.walk.motions.empty());
    s.at(t0 + 20ms, {102, 100, 8});  // a floor change alone
    EXPECT_TRUE(s.walk.motions.empty());
    s.at(t0 + 30ms, {103, 101, 7});  // one square across and a floor: still a step
    ASSERT_TRUE(s.walk.sample(monster, t0 + 30ms));
    EXPECT_EQ(s.walk.sample(monster, t0 + 30ms)->direction, 5);
}

TEST(WalkAnimator, StraightStepGlidesOverItsStepTime) {
    Scene s;
    s.at(t0, {100, 100, 7});
    s.at(t0, {101, 100, 7});
    const auto half = s.walk.sample(monster, t0 + 250ms);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->direction, 1);
    EXPECT_FLOAT_EQ(half->progress, 0.5f);
    EXPECT_EQ(s.walk.draw_offset(monster, t0 + 250ms), std::make_pair(-0.5f, 0.0f));
    EXPECT_FALSE(s.walk.sample(monster, t0 + 500ms));
    EXPECT_EQ(s.walk.draw_offset(monster, t0 + 500ms), std::make_pair(0.0f, 0.0f));
    // An instant before the step began counts as its start.
    EXPECT_FLOAT_EQ(s.walk.sample(monster, t0 - 5ms)->progress, 0.0f);
}

TEST(WalkAnimator, DiagonalStoresThreeStepTimesAndGlidesInOne) {
    Scene s;
    s.at(t0, {100, 100, 7}, 500);
    s.at(t0, {101, 99, 7}, 500);
    ASSERT_EQ(s.walk.motions.at(monster).duration, 900ms);
    EXPECT_FLOAT_EQ(s.walk.sample(monster, t0 + 150ms)->progress, 0.5f);
    EXPECT_FLOAT_EQ(s.walk.sample(monster, t0 + 300ms)->progress, 1.0f);
    EXPECT_FLOAT_EQ(s.walk.sample(monster, t0 + 899ms)->progress, 1.0f);
    s.at(t0 + 400ms, {102, 99, 7}, 500);  // queued behind the diagonal
    const auto next = s.walk.running_step(monster, t0 + 900ms);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->start, t0 + 900ms);
    EXPECT_EQ(next->direction, 1);
    EXPECT_EQ(next->duration, 300ms);
}

TEST(WalkAnimator, QueueHoldsTwoStepsAndTrailCarriesTheCreatureBack) {
    Scene s;
    s.at(t0, {100, 100, 7});
    s.at(t0, {101, 100, 7});          // head: east
    s.at(t0 + 100ms, {101, 101, 7});  // queued: south
    // A to B east, then B to C south: relative to C the creature is drawn from A - C to B - C.
    EXPECT_EQ(s.walk.trail(monster, t0 + 100ms), std::make_pair(0, -1));
    expect_offset(s.walk.draw_offset(monster, t0 + 100ms), -0.8f, -1.0f);
    expect_offset(s.walk.draw_offset(monster, t0 + 750ms), 0.0f, -0.5f);
    s.at(t0 + 200ms, {101, 102, 7});
    EXPECT_EQ(s.walk.motions.at(monster).queue.size(), 2u);
    s.at(t0 + 300ms, {101, 103, 7});  // a fourth move drops the oldest queued step
    const auto& m = s.walk.motions.at(monster);
    EXPECT_EQ(m.direction, 1);
    EXPECT_EQ(m.start, t0);
    EXPECT_EQ(m.queue.size(), 2u);
    // The motion ends at its last step and is pruned by the first snapshot after it.
    s.at(t0 + 1500ms, {101, 103, 7});
    EXPECT_TRUE(s.walk.motions.empty());
}

TEST(WalkAnimator, StepQueuedBeforeTheHeadBeganMergesIntoIt) {
    Scene s;
    s.at(t0, {100, 100, 7});
    s.at(t0, {101, 100, 7});
    s.at(t0, {101, 101, 7});  // same instant: the head has not begun
    s.at(t0, {102, 101, 7});
    const auto& m = s.walk.motions.at(monster);
    EXPECT_EQ(m.start, t0);
    EXPECT_EQ(m.direction, 2);
    ASSERT_EQ(m.queue.size(), 1u);
    EXPECT_EQ(m.queue[0].direction, 1);
}

TEST(WalkAnimator, PredictedPlayerStepIsLeftAloneButPruned) {
    Scene s;
    s.at(t0, {100, 100, 7}, 300, false, player);
    s.at(t0, {101, 100, 7}, 300, true, player);
    EXPECT_TRUE(s.walk.motions.empty());
    s.walk.motions[player] = {3, t0, 500ms, {}};  // as client-side walking installs it
    s.at(t0 + 100ms, {100, 100, 7}, 300, true, player);
    EXPECT_EQ(s.walk.motions.at(player).direction, 3);
    s.at(t0 + 500ms, {100, 100, 7}, 300, true, player);
    EXPECT_TRUE(s.walk.motions.empty());
}

TEST(WalkAnimator, CreatureLeavingTheSnapshotLosesItsMotionMidStep) {
    Scene s;
    s.at(t0, {100, 100, 7});
    s.at(t0, {101, 100, 7});
    s.at(t0 + 100ms, {101, 100, 7}, 300, false, monster + 1);
    EXPECT_TRUE(s.walk.motions.empty());
}

TEST(WalkAnimator, ItemPhaseChangesEvery500Ms) {
    const WalkAnimator walk{t0};
    const struct {
        std::chrono::milliseconds at;
        std::uint8_t phases;
        std::uint32_t phase;
    } cases[] = {{0ms, 3, 0}, {499ms, 3, 0}, {500ms, 3, 1}, {999ms, 3, 1}, {1000ms, 3, 2},
                 {1499ms, 3, 2}, {1500ms, 3, 0}, {1500ms, 1, 0}, {1500ms, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(walk.item_phase(c.phases, t0 + c.at), c.phase) << c.at.count();
    EXPECT_EQ(walk.item_phase(3, t0 - 600ms), 0u);
}

TEST(FootClock, WalkingFramesCycleAndHoldBetweenSteps) {
    // Step 500 ms, 3 phases: delay (500 + 20) / 2 + 10 = 270 ms, frames 1 and 2.
    FootClock clock;
    const auto glide = std::optional<vandel::frame::Nanos>(500ms);
    EXPECT_EQ(clock.phase_at(glide, 3, t0), 2u);  // first advance: count 1
    EXPECT_EQ(clock.phase_at(glide, 3, t0 + 269ms), 2u);
    EXPECT_EQ(clock.phase_at(glide, 3, t0 + 270ms), 1u);
    EXPECT_EQ(*clock.last_advance, t0 + 270ms);
    // Late by less than 1.5 delays: the cadence keeps its beat.
    EXPECT_EQ(clock.phase_at(glide, 3, t0 + 600ms), 2u);
    EXPECT_EQ(*clock.last_advance, t0 + 540ms);
    // Late by more: the clock resynchronises to now.
    EXPECT_EQ(clock.phase_at(glide, 3, t0 + 1200ms), 1u);
    EXPECT_EQ(*clock.last_advance, t0 + 1200ms);

    // Stopping shows the last frame for 49 ms, then frame 0.
    EXPECT_EQ(clock.phase_at(std::nullopt, 3, t0 + 2000ms), 1u);
    EXPECT_EQ(clock.phase_at(std::nullopt, 3, t0 + 2049ms), 1u);
    EXPECT_EQ(clock.phase_at(std::nullopt, 3, t0 + 2050ms), 0u);
    EXPECT_EQ(clock.count, 0u);

    FootClock single;
    EXPECT_EQ(single.phase_at(glide, 1, t0), 0u);
    EXPECT_EQ(single.phase_at(std::nullopt, 1, t0), 0u);
}

}  // namespace
