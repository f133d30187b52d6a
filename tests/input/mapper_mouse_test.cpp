// Mouse gestures: click versus drag, pan, both buttons, back and forward, wheel, and focus loss mid-gesture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/mapper.hpp"
#include "input/support/events.hpp"

namespace kemu::input {
namespace {

using namespace test;
using Kind = platform::MouseButton::Kind;

// Short names for the tables below. Modifiers default to none, so a row names them only where they
// matter.
InputEvent down(Kind kind, Modifiers mods = {}) { return button(kind, true, mods); }
InputEvent up(Kind kind, Modifiers mods = {}) { return button(kind, false, mods); }
InputEvent wheel(float dy) { return platform::input::MouseWheel{0, dy, {}}; }

// A left click reports the place and modifiers of the press, a right click those of the release.
// Once a button has dragged or both have been down together, its release no longer clicks: the
// left gives LeftUp and the right nothing.
TEST(InputMapperMouse, GesturesFromEventSequences) {
    struct Case {
        std::string name;
        std::vector<std::pair<InputEvent, Action>> steps;
    };
    // The distance is measured from the press point: 3 px stays a click, 4 px drags, and (3, 3)
    // drags too, being about 4.24 px away. The reported movement is counted from the previous
    // pointer position instead, so going from 100 over 102 to 104 gives a first drag of 2, not 4,
    // and the pan from 50 over 52 to 55 starts with 3. Small moves before the threshold return
    // None but still update the pointer.
    const std::vector<Case> cases = {
        {"3 px is still a click, at the press point with the press modifiers",
         {{move_to(100, 100), action::None{}},
          {down(Kind::Left, kShift), action::LeftDown{kShift, 100, 100}},
          {move_to(103, 100), action::None{}},
          {up(Kind::Left, kCtrl), action::Click{kShift, 100, 100}}}},
        {"4 px starts a drag that ends in LeftUp",
         {{move_to(100, 100), action::None{}},
          {down(Kind::Left), action::LeftDown{kNone, 100, 100}},
          {move_to(102, 100), action::None{}},
          {move_to(104, 100), action::LeftDrag{104, 100, 2, 0}},
          {move_to(103, 99), action::LeftDrag{103, 99, -1, -1}},
          {up(Kind::Left), action::LeftUp{}}}},
        {"the threshold is a distance, not per axis",
         {{move_to(0, 0), action::None{}},
          {down(Kind::Left), action::LeftDown{kNone, 0, 0}},
          {move_to(3, 3), action::LeftDrag{3, 3, 3, 3}},
          {up(Kind::Left), action::LeftUp{}}}},
        {"right press, 5 px move, release: pan and no right click",
         {{move_to(50, 50), action::None{}},
          {down(Kind::Right), action::None{}},
          {move_to(52, 50), action::None{}},
          {move_to(55, 50), action::Pan{3, 0}},
          {move_to(55, 52), action::Pan{0, 2}},
          {up(Kind::Right), action::None{}}}},
        {"a right click comes on release with the release's modifiers and the pointer",
         {{move_to(20, 30), action::None{}},
          {down(Kind::Right, kCtrl), action::None{}},
          {move_to(22, 31), action::None{}},
          {up(Kind::Right, kShift), action::RightClick{kShift, 22, 31}}}},
        {"left then right is a two-button gesture: no click of either",
         {{move_to(10, 10), action::None{}},
          {down(Kind::Left), action::LeftDown{kNone, 10, 10}},
          {down(Kind::Right), action::BothButtons{10, 10}},
          {up(Kind::Right), action::None{}},
          {up(Kind::Left), action::LeftUp{}}}},
        {"right then left; the left goes up first",
         {{move_to(7, 8), action::None{}},
          {down(Kind::Right), action::None{}},
          {down(Kind::Left), action::BothButtons{7, 8}},
          {up(Kind::Left), action::LeftUp{}},
          {up(Kind::Right), action::None{}}}},
        {"after a two-button gesture a plain click works again",
         {{down(Kind::Left), action::LeftDown{kNone, 0, 0}},
          {down(Kind::Right), action::BothButtons{0, 0}},
          {up(Kind::Left), action::LeftUp{}},
          {up(Kind::Right), action::None{}},
          {down(Kind::Left), action::LeftDown{kNone, 0, 0}},
          {up(Kind::Left), action::Click{kNone, 0, 0}}}},
        {"back and forward act on release",
         {{move_to(5, 6), action::None{}},
          {down(Kind::Back), action::None{}},
          {up(Kind::Back), action::Back{5, 6}},
          {down(Kind::Forward), action::None{}},
          {up(Kind::Forward), action::Forward{5, 6}},
          {down(Kind::Middle), action::None{}},
          {up(Kind::Middle), action::None{}}}},
        {"releases of buttons that were not down give nothing",
         {{up(Kind::Left), action::None{}}, {up(Kind::Right), action::None{}}}},
        {"the wheel reports its vertical turn at the pointer",
         {{move_to(40, 41), action::None{}}, {wheel(-2), action::Wheel{-2, 40, 41}}}},
        {"focus loss mid-gesture leaves no release behind",
         {{down(Kind::Left), action::LeftDown{kNone, 0, 0}},
          {move_to(10, 0), action::LeftDrag{10, 0, 10, 0}},
          {platform::input::FocusLost{}, action::None{}},
          {move_to(20, 0), action::None{}},
          {up(Kind::Left), action::None{}},
          {down(Kind::Right), action::None{}},
          {platform::input::FocusLost{}, action::None{}},
          {up(Kind::Right), action::None{}}}},
    };
    for (const auto& c : cases) {
        // Each case starts with no button down and the pointer at (0, 0), which the cases without
        // a first move rely on.
        InputMapper mapper;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Every event is checked, including those that should give None, so an extra action in
            // the middle of a gesture fails at its own index.
            EXPECT_EQ(mapper.process(c.steps[i].first), c.steps[i].second) << c.name << ", event " << i;
        }
    }
}

}  // namespace
}  // namespace kemu::input
