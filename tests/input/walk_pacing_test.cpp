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
    // The application's redraw: settings in, the pending step taken when the lock and the pace let it go.
    Step redraw(int ms, milliseconds lasts = milliseconds(0)) {
        pacing.apply_settings(mapper, settings, at(ms));
        const auto step = mapper.pending_step();
        if (!step || pacing.walk_locked(at(ms)) || !pacing.step_may_go(*step, at(ms))) return std::nullopt;
        mapper.pending.set = false;
        pacing.step_taken(*step, at(ms), lasts, false);
        return step;
    }
};

TEST(WalkPacing, ATapWalksOneStepAndAHeldKeyKeepsWalkingAtTheStepsPace) {
    Road road;
    road.key(press(Key::Left), 0);
    road.key(release(Key::Left), 5);
    EXPECT_EQ(road.redraw(16, milliseconds(200)), Step{3});
    EXPECT_EQ(road.redraw(32), Step{});  // tapped: one step only

    road.key(press(Key::Up), 40);
    EXPECT_EQ(road.redraw(48), Step{});  // the step west still runs
    EXPECT_EQ(road.redraw(216, milliseconds(200)), Step{0});
    EXPECT_EQ(road.redraw(415), Step{});
    EXPECT_EQ(road.redraw(416, milliseconds(200)), Step{0});  // held: the next step as the last one ends
    road.pacing.lock_walk_until(at(700));                     // a turn, say
    EXPECT_EQ(road.redraw(699), Step{});
    EXPECT_EQ(road.redraw(700), Step{0});
    road.key(release(Key::Up), 710);
    EXPECT_EQ(road.redraw(1000), Step{});
}

TEST(WalkPacing, KeyStepsWaitForThePreviousStepAndRepeatsWaitForTheServer) {
    struct KeyStep {
        int ms;
        std::uint8_t direction;
        bool goes;
        int lasts = 50;
        bool refused = false;
    };
    struct Case {
        std::string name;
        std::vector<KeyStep> steps;
    };
    const Case cases[] = {
        {"a step waits until the one before has lasted its time",
         {{0, 0, true, 200}, {199, 0, false}, {200, 0, true}}},
        {"a refused step keeps no time: the next goes once the short lock is over",
         {{0, 1, true, 200, true}, {99, 1, false}, {100, 1, true}}},
        {"a repeat sent before the server could answer holds the next repeat 200 ms",
         {{0, 2, true}, {50, 2, true}, {100, 2, false}, {249, 2, false}, {250, 2, true}}},
        {"a new direction right after a step waits 100 ms before it repeats",
         {{0, 2, true}, {50, 3, true}, {100, 3, false}, {149, 3, false}}},
        {"another direction is never held by the repeat gap", {{0, 2, true}, {50, 2, true}, {100, 3, true}}},
    };
    for (const auto& c : cases) {
        WalkPacing pacing;
        for (const auto& s : c.steps) {
            const bool goes = !pacing.walk_locked(at(s.ms)) && pacing.step_may_go(s.direction, at(s.ms));
            EXPECT_EQ(goes, s.goes) << c.name << " at " << s.ms << " ms";
            if (goes) pacing.step_taken(s.direction, at(s.ms), milliseconds(s.lasts), s.refused);
        }
    }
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
