#pragma once
// Short constructors for platform input events and a readable form of actions for test failures.

#include <ostream>

#include "input/action.hpp"
#include "platform/keys.hpp"

namespace kemu::input::test {

using platform::InputEvent;
using platform::Key;
using platform::Modifiers;

inline const Modifiers kNone{};
inline const Modifiers kCtrl{.ctrl = true};
inline const Modifiers kShift{.shift = true};
inline const Modifiers kAlt{.alt = true};
inline const Modifiers kCtrlShift{.ctrl = true, .shift = true};

inline InputEvent press(Key key, Modifiers mods = {}) { return platform::input::Key{key, mods, true}; }
inline InputEvent release(Key key, Modifiers mods = {}) { return platform::input::Key{key, mods, false}; }
inline InputEvent move_to(float x, float y) { return platform::input::MouseMoved{x, y}; }
inline InputEvent button(platform::MouseButton::Kind kind, bool pressed, Modifiers mods = {}) {
    return platform::input::MouseButton{{kind, 0}, pressed, mods};
}

}  // namespace kemu::input::test

namespace kemu::input::action {
// Found by argument-dependent lookup when GoogleTest prints an Action.
void PrintTo(const Action& action, std::ostream* os);
}  // namespace kemu::input::action
