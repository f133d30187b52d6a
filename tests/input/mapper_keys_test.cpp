// Walking, turning and stop keys: the default bindings, the held-key order and the pending single step.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "input/bindings.hpp"
#include "input/mapper.hpp"
#include "input/support/events.hpp"

namespace kemu::input {
namespace {

using namespace test;
using Step = std::optional<std::uint8_t>;

TEST(InputMapperKeys, PressesGiveTheBoundActionOnlyForExactModifiers) {
    struct Case {
        Key key;
        Modifiers mods;
        Action expected;
    };
    // Arrows, letters and numpad keys lead to the same actions. The diagonal numbers are steps as
    // held_step() gives them: 4 up-right, 5 down-right, 6 down-left, 7 up-left.
    const Case cases[] = {
        {Key::Up, kNone, action::Walk{Direction::North}},
        {Key::W, kNone, action::Walk{Direction::North}},
        {Key::Numpad8, kNone, action::Walk{Direction::North}},
        {Key::Down, kNone, action::Walk{Direction::South}},
        {Key::S, kNone, action::Walk{Direction::South}},
        {Key::Numpad2, kNone, action::Walk{Direction::South}},
        {Key::Left, kNone, action::Walk{Direction::West}},
        {Key::A, kNone, action::Walk{Direction::West}},
        {Key::Numpad4, kNone, action::Walk{Direction::West}},
        {Key::Right, kNone, action::Walk{Direction::East}},
        {Key::D, kNone, action::Walk{Direction::East}},
        {Key::Numpad6, kNone, action::Walk{Direction::East}},
        {Key::Up, kCtrl, action::Turn{Direction::North}},
        {Key::S, kCtrl, action::Turn{Direction::South}},
        {Key::Numpad4, kCtrl, action::Turn{Direction::West}},
        {Key::D, kCtrl, action::Turn{Direction::East}},
        {Key::Q, kNone, action::WalkDiagonal{7}},
        {Key::Numpad7, kNone, action::WalkDiagonal{7}},
        {Key::E, kNone, action::WalkDiagonal{4}},
        {Key::Numpad9, kNone, action::WalkDiagonal{4}},
        {Key::Z, kNone, action::WalkDiagonal{6}},
        {Key::Numpad1, kNone, action::WalkDiagonal{6}},
        {Key::C, kNone, action::WalkDiagonal{5}},
        {Key::Numpad3, kNone, action::WalkDiagonal{5}},
        {Key::Numpad5, kNone, action::Stop{}},
        {Key::Escape, kNone, action::Stop{}},
        // Combinations outside the table.
        {Key::Up, kShift, action::None{}},
        {Key::Left, kAlt, action::None{}},
        {Key::Up, kCtrlShift, action::None{}},
        {Key::Q, kCtrl, action::None{}},
        {Key::Escape, kCtrl, action::None{}},
        {Key::F1, kNone, action::None{}},
        {Key::Unknown, kNone, action::None{}},
    };
    for (const auto& c : cases) {
        // A new mapper for each row, so that a key still held from one row cannot change the
        // result of the next.
        InputMapper mapper;
        EXPECT_EQ(mapper.process(press(c.key, c.mods)), c.expected)
            << platform::key_text(c.key) << " ctrl=" << c.mods.ctrl << " shift=" << c.mods.shift
            << " alt=" << c.mods.alt;
    }
}

// The bindings hold no key state, so a release means nothing to them. The mapper adds what depends
// on earlier events, such as TurnRelease and TurnRepeat.
TEST(InputMapperKeys, BindingsAnswerOnlyPresses) {
    const Bindings bindings = Bindings::default_bindings();
    EXPECT_EQ(bindings.action_for_event(press(Key::Up)), Action{action::Walk{Direction::North}});
    EXPECT_EQ(bindings.action_for_event(release(Key::Up)), Action{action::None{}});
    EXPECT_EQ(bindings.action_for_event(button(platform::MouseButton::Kind::Left, true)), Action{action::None{}});
    EXPECT_EQ(bindings.action_for_event(move_to(3, 4)), Action{action::None{}});
}

// One step of a key sequence and the steps the mapper asks for after it.
struct KeyStep {
    InputEvent event;
    // The step from the keys that are down now, or empty when none of them walks. Steps run 0 up,
    // 1 right, 2 down, 3 left, then the diagonals from 4; 0 is a real step, not the lack of one.
    Step held;
    // In the sequences below this equals held while a walking key is down, and keeps a step after
    // the last one is released.
    Step pending;
};

// The events share one mapper, so each expectation depends on all the events before it. Only the
// steps are checked here; the actions that process() returns are left to the other tests.
void run_sequence(InputMapper& mapper, const std::vector<KeyStep>& steps, const std::string& name) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        mapper.process(steps[i].event);
        EXPECT_EQ(mapper.held_step(), steps[i].held) << name << ", event " << i;
        EXPECT_EQ(mapper.pending_step(), steps[i].pending) << name << ", event " << i;
    }
}

TEST(InputMapperKeys, HeldKeysDecideTheStep) {
    struct Case {
        std::string name;
        bool smart_walk;
        std::vector<KeyStep> steps;
    };
    // With smart walk the latest vertical and the latest horizontal key are combined, and keys
    // that lost stay remembered. In the third case Down and Right give 5, Left overrides Right for
    // 6, Up overrides Down for 7, and letting go of Left brings Right back for 4. Diagonal keys
    // follow the same latest-first rule among themselves and come before the straight ones: Q
    // gives 7, Numpad3 on top gives 5, and its release returns to 7.
    const std::vector<Case> cases = {
        {"smart diagonal from two axes", true,
         {{press(Key::Up), 0, 0}, {press(Key::Right), 4, 4}, {release(Key::Up), 1, 1}, {release(Key::Right), {}, 1}}},
        {"without smart walk the latest key wins", false,
         {{press(Key::Up), 0, 0}, {press(Key::Right), 1, 1}, {release(Key::Up), 1, 1}}},
        {"every diagonal from straight keys", true,
         {{press(Key::Down), 2, 2},
          {press(Key::Right), 5, 5},
          {press(Key::Left), 6, 6},
          {press(Key::Up), 7, 7},
          {release(Key::Left), 4, 4}}},
        {"the later vertical key wins", true,
         {{press(Key::Up), 0, 0}, {press(Key::Down), 2, 2}, {release(Key::Down), 0, 0}}},
        {"a held diagonal wins over straight keys", true,
         {{press(Key::Q), 7, 7}, {press(Key::Up), 7, 7}, {press(Key::Numpad3), 5, 5}, {release(Key::Numpad3), 7, 7},
          {release(Key::Q), 0, 0}}},
        {"letter and arrow of one direction", true,
         {{press(Key::W), 0, 0}, {press(Key::Up), 0, 0}, {release(Key::W), 0, 0}, {release(Key::Up), {}, 0}}},
        {"a turning key does not walk", true, {{press(Key::Up, kCtrl), {}, {}}, {release(Key::Up), {}, {}}}},
    };
    for (const auto& c : cases) {
        InputMapper mapper;
        // Has to be set before the first event, as the first event's steps are already checked.
        mapper.smart_walk = c.smart_walk;
        run_sequence(mapper, c.steps, c.name);
    }
}

TEST(InputMapperKeys, ATapStillGivesOneStepAndAutoRepeatNeverRearmsIt) {
    InputMapper mapper;
    // Tapped and released before the next redraw.
    mapper.process(press(Key::Left));
    mapper.process(release(Key::Left));
    EXPECT_EQ(mapper.pending_step(), Step{3});
    // Clearing the flag by hand marks the single step as used. With no key down either, nothing is
    // left to ask for.
    mapper.pending.set = false;
    EXPECT_EQ(mapper.pending_step(), Step{});

    // A held key's auto-repeat reports Walk again but does not set the single step again.
    EXPECT_EQ(mapper.process(press(Key::Up)), Action{action::Walk{Direction::North}});
    // Up has not been released, so the next press of it counts as auto-repeat rather than a new
    // press.
    mapper.pending.set = false;
    EXPECT_EQ(mapper.process(press(Key::Up)), Action{action::Walk{Direction::North}});
    // The flag itself is checked because Up is still down; once it is released below, the empty
    // pending step confirms the same.
    EXPECT_FALSE(mapper.pending.set);
    mapper.process(release(Key::Up));
    EXPECT_EQ(mapper.pending_step(), Step{});

    // The same for a diagonal key.
    mapper.process(press(Key::E));
    EXPECT_EQ(mapper.pending.step, 4);
    mapper.pending.set = false;
    mapper.process(press(Key::E));
    EXPECT_FALSE(mapper.pending.set);
}

TEST(InputMapperKeys, TurnKeysReportPressRepeatAndRelease) {
    InputMapper mapper;
    // Each key keeps its own turn: D starts one while Left is still turning, and releasing Left
    // ends only the west turn. A second release finds no turn to end, and a press after the
    // release is a Turn again, not a TurnRepeat.
    const std::vector<std::pair<InputEvent, Action>> sequence = {
        {press(Key::Left, kCtrl), action::Turn{Direction::West}},
        {press(Key::Left, kCtrl), action::TurnRepeat{Direction::West}},
        {press(Key::Left, kCtrl), action::TurnRepeat{Direction::West}},
        {press(Key::D, kCtrl), action::Turn{Direction::East}},
        // Ctrl let go first: the release carries no modifier and still ends the turn.
        {release(Key::Left), action::TurnRelease{Direction::West}},
        {release(Key::Left), action::None{}},
        {release(Key::D, kCtrl), action::TurnRelease{Direction::East}},
        {press(Key::Left, kCtrl), action::Turn{Direction::West}},
    };
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        EXPECT_EQ(mapper.process(sequence[i].first), sequence[i].second) << "event " << i;
    }
}

TEST(InputMapperKeys, LetterWalkingOffLeavesTheLettersAlone) {
    InputMapper mapper;
    EXPECT_FALSE(mapper.set_wasd_walking(true));  // already on
    // Switching off gives false whether or not it changed anything; of the calls in this test only
    // the last, from off to on, gives true.
    EXPECT_FALSE(mapper.set_wasd_walking(false));
    EXPECT_FALSE(mapper.set_wasd_walking(false));
    // The setting covers straight, diagonal and Ctrl-turning letters alike, and a letter that is
    // ignored must not leave a pending step either.
    for (const auto& event : {press(Key::W), press(Key::W, kCtrl), press(Key::Q), press(Key::C), press(Key::Z)}) {
        EXPECT_EQ(mapper.process(event), Action{action::None{}});
    }
    EXPECT_EQ(mapper.pending_step(), Step{});
    // Arrows and the numpad still walk.
    EXPECT_EQ(mapper.process(press(Key::Up)), Action{action::Walk{Direction::North}});
    EXPECT_TRUE(mapper.set_wasd_walking(true));
}

TEST(InputMapperKeys, SwitchingLettersOffWhileHeldStopsWalkingAtOnce) {
    InputMapper mapper;
    mapper.process(press(Key::W));
    mapper.process(press(Key::Q));
    // With Ctrl the D key turns and does not walk, so it adds nothing to the held step.
    mapper.process(press(Key::D, kCtrl));
    mapper.process(press(Key::Right));
    // Q decides the step while W and Right wait behind it. Switching the letters off drops Q and W
    // together, which leaves Right and its step 1.
    ASSERT_EQ(mapper.held_step(), Step{7});
    mapper.set_wasd_walking(false);
    EXPECT_EQ(mapper.held_step(), Step{1});
    // The single step asked for before stays.
    EXPECT_TRUE(mapper.pending.set);
    // The letter's turn is forgotten: its release reports nothing.
    EXPECT_EQ(mapper.process(release(Key::D)), Action{action::None{}});
}

// A window without focus may never see the releases, so keys that stayed held would keep the
// character walking or turning.
TEST(InputMapperKeys, FocusLossForgetsHeldKeysAndThePendingStep) {
    InputMapper mapper;
    mapper.process(press(Key::Up));
    mapper.process(press(Key::E));
    mapper.process(press(Key::Left, kCtrl));
    EXPECT_EQ(mapper.process(platform::input::FocusLost{}), Action{action::None{}});
    EXPECT_EQ(mapper.held_step(), Step{});
    EXPECT_EQ(mapper.pending_step(), Step{});
    EXPECT_EQ(mapper.process(release(Key::Left)), Action{action::None{}});
    // Turn and not TurnRepeat: the mapper no longer takes Left as held from before the focus loss.
    EXPECT_EQ(mapper.process(press(Key::Left, kCtrl)), Action{action::Turn{Direction::West}});
}

TEST(InputMapperKeys, TextAndCloseEventsGiveNothing) {
    InputMapper mapper;
    // Typing the letter w is a separate event from pressing the W key, and only the key press
    // walks.
    EXPECT_EQ(mapper.process(platform::input::Text{U'w'}), Action{action::None{}});
    EXPECT_EQ(mapper.process(platform::input::CloseRequested{}), Action{action::None{}});
    EXPECT_EQ(mapper.pending_step(), Step{});
}

}  // namespace
}  // namespace kemu::input
