/*
 * Turns raw input events into game actions while keeping the state that gives them meaning. Key
 * presses go through the bindings and enter lists of held keys in press order; held_step reads
 * those lists to find the current walking step, and pending covers a tap that has already ended.
 * Mouse presses record where a gesture began, movement decides whether it has become a drag, and
 * the release picks the resulting action. Losing focus drops the held keys and the button and drag
 * flags.
 */
#include "input/mapper.hpp"

#include <algorithm>
#include <cmath>

namespace kemu::input {

namespace {

using platform::Key;

// A button must travel this far from its press point before the gesture becomes a drag.
constexpr float kDragThreshold = 4.0f;

// The letters that walk straight or diagonally by default. Arrows and the numeric keypad are not
// among them, so they keep working when letter walking is off.
bool is_wasd_letter(Key key) {
    switch (key) {
    case Key::A: case Key::C: case Key::D: case Key::E: case Key::Q: case Key::S: case Key::W: case Key::Z:
        return true;
    default:
        return false;
    }
}

template <typename List>
bool holds(const List& list, Key key) {
    return std::any_of(list.begin(), list.end(), [key](const auto& h) { return h.key == key; });
}

// Keeps the remaining entries in press order, which held_step relies on to tell the latest key.
template <typename List, typename Pred>
void erase_where(List& list, Pred pred) {
    list.erase(std::remove_if(list.begin(), list.end(), pred), list.end());
}

// Straight-line distance, limit included: a move of 3 by 3 is about 4.24 and counts, 3 by 2 is
// about 3.61 and does not.
bool moved_past_threshold(float x0, float y0, float x1, float y1) {
    return std::hypot(x1 - x0, y1 - y0) >= kDragThreshold;
}

}  // namespace

InputMapper::InputMapper() : m_bindings(Bindings::default_bindings()) {}

Action InputMapper::process(const platform::InputEvent& event) {
    namespace in = platform::input;
    if (const auto* key = std::get_if<in::Key>(&event)) return key_event(*key);
    if (const auto* moved = std::get_if<in::MouseMoved>(&event)) return pointer_moved(*moved);
    if (const auto* button = std::get_if<in::MouseButton>(&event)) {
        return button->pressed ? button_pressed(*button) : button_released(*button);
    }
    if (const auto* wheel = std::get_if<in::MouseWheel>(&event)) {
        // The wheel position is that of the last pointer movement, which is why pointer_moved
        // stores it before anything else.
        return action::Wheel{wheel->dy, m_pointer.x, m_pointer.y};
    }
    if (std::holds_alternative<in::FocusLost>(event)) focus_lost();
    return action::None{};
}

Action InputMapper::key_event(const platform::input::Key& event) {
    const Key key = event.code;
    if (event.pressed) {
        // With letter walking off the letters type, so not even their Ctrl bindings apply.
        if (!m_wasd_walking && is_wasd_letter(key)) return action::None{};
        const Action bound = m_bindings.action_for_event(event);
        if (const auto* walk = std::get_if<action::Walk>(&bound)) {
            // An auto-repeat press of a held key changes nothing: repeated steps come from polling.
            if (!holds(m_held_walk, key)) {
                m_held_walk.push_back({key, walk->direction});
                // A newer press replaces a step still waiting, so at most one is ever pending.
                pending = {true, step_number(walk->direction)};
            }
        } else if (const auto* diagonal = std::get_if<action::WalkDiagonal>(&bound)) {
            if (!holds(m_held_diagonal, key)) {
                m_held_diagonal.push_back({key, diagonal->step});
                pending = {true, diagonal->step};
            }
        } else if (const auto* turn = std::get_if<action::Turn>(&bound)) {
            // Being in the held list is what tells a repeat from a first press; the list is not
            // added to again, so one release ends it.
            if (holds(m_held_turn, key)) return action::TurnRepeat{turn->direction};
            m_held_turn.push_back({key, turn->direction});
        }
        return bound;
    }

    // A release leaves the pending step alone, so a tap between two redraws still walks one step.
    const auto is_key = [key](const auto& h) { return h.key == key; };
    // Releases are matched by key alone, without modifiers or bindings. Letting go of Ctrl before
    // the arrow therefore still ends the turn, and a letter's release is handled even when letter
    // walking is off.
    erase_where(m_held_walk, is_key);
    erase_where(m_held_diagonal, is_key);
    const auto turn = std::find_if(m_held_turn.begin(), m_held_turn.end(), is_key);
    if (turn == m_held_turn.end()) return action::None{};
    const Direction direction = turn->value;
    m_held_turn.erase(turn);
    return action::TurnRelease{direction};
}

// The deltas run from the previous pointer event, not from the press. Pressed at (100, 100), a
// move to (102, 100) gives None; a further move to (105, 100) is 5 from the press and gives a
// LeftDrag with dx 3.
Action InputMapper::pointer_moved(const platform::input::MouseMoved& event) {
    const float dx = event.x - m_pointer.x;
    const float dy = event.y - m_pointer.y;
    m_pointer = {event.x, event.y};
    // The left button is tested first, so with both held the movement is a left drag and never a
    // pan.
    if (m_left_down) {
        if (!m_left_dragging) {
            if (!moved_past_threshold(m_left_press_at.x, m_left_press_at.y, event.x, event.y)) return action::None{};
            // Stays set until the next press or a loss of focus, so moving back near the press
            // point does not turn the drag into a click again.
            m_left_dragging = true;
        }
        return action::LeftDrag{event.x, event.y, dx, dy};
    }
    if (m_right_down) {
        if (!m_right_dragging) {
            if (!moved_past_threshold(m_right_press_at.x, m_right_press_at.y, event.x, event.y)) {
                return action::None{};
            }
            m_right_dragging = true;
        }
        return action::Pan{dx, dy};
    }
    return action::None{};
}

Action InputMapper::button_pressed(const platform::input::MouseButton& event) {
    using Kind = platform::MouseButton::Kind;
    Action bound = m_bindings.action_for_event(event);
    // A bound button gives its action and starts no gesture; none of the button state below is
    // touched.
    if (!std::holds_alternative<action::None>(bound)) return bound;
    switch (event.button.kind) {
    case Kind::Left:
        m_left_down = true;
        m_left_dragging = false;
        m_left_press_at = m_pointer;
        m_left_press_mods = event.modifiers;
        // Whichever button goes down second starts the two-button gesture.
        if (m_right_down) {
            m_both_buttons = true;
            return action::BothButtons{m_pointer.x, m_pointer.y};
        }
        return action::LeftDown{event.modifiers, m_pointer.x, m_pointer.y};
    case Kind::Right:
        m_right_down = true;
        m_right_dragging = false;
        m_right_press_at = m_pointer;
        if (m_left_down) {
            m_both_buttons = true;
            return action::BothButtons{m_pointer.x, m_pointer.y};
        }
        return action::None{};  // the right click comes on release
    default:
        return action::None{};  // Back and Forward act on release
    }
}

Action InputMapper::button_released(const platform::input::MouseButton& event) {
    using Kind = platform::MouseButton::Kind;
    switch (event.button.kind) {
    case Kind::Left:
        // A release without a recorded press, as after focus_lost, yields no click.
        if (!m_left_down) return action::None{};
        m_left_down = false;
        if (m_both_buttons) {
            // The gesture lasts until both buttons are up, so the second release is no click
            // either. Left up first gives LeftUp and keeps the flag; right up then gives None and
            // clears it.
            m_both_buttons = m_right_down;
            return action::LeftUp{};
        }
        if (m_left_dragging) return action::LeftUp{};
        return action::Click{m_left_press_mods, m_left_press_at.x, m_left_press_at.y};
    case Kind::Right: {
        // Saved before the flag is cleared, because the test for a right click below still needs
        // it.
        const bool was_down = m_right_down;
        m_right_down = false;
        if (m_both_buttons) {
            m_both_buttons = m_left_down;
            return action::None{};
        }
        if (m_right_dragging || !was_down) return action::None{};
        return action::RightClick{event.modifiers, m_pointer.x, m_pointer.y};
    }
    case Kind::Back:
        return action::Back{m_pointer.x, m_pointer.y};
    case Kind::Forward:
        return action::Forward{m_pointer.x, m_pointer.y};
    default:
        return action::None{};
    }
}

// A key that is still physically down counts as new at its next repeat press: it is listed again,
// and a turning key gives Turn, not TurnRepeat.
void InputMapper::forget_held_keys() {
    m_held_walk.clear();
    m_held_diagonal.clear();
    m_held_turn.clear();
    pending.set = false;
}

void InputMapper::focus_lost() {
    // A dead gesture must not produce a release later; both_buttons is left to the release handling.
    forget_held_keys();
    m_left_down = false;
    m_left_dragging = false;
    m_right_down = false;
    m_right_dragging = false;
}

// Steps are numbered as in step_number's table, 0 to 7. No value means no walking key is held.
std::optional<std::uint8_t> InputMapper::held_step() const {
    if (!m_held_diagonal.empty()) return m_held_diagonal.back().value;
    if (!smart_walk) {
        if (m_held_walk.empty()) return std::nullopt;
        return step_number(m_held_walk.back().value);
    }
    // The later key of each axis wins; one of each makes a diagonal.
    std::optional<Direction> vertical;
    std::optional<Direction> horizontal;
    // Goes from oldest to newest, so a later key overwrites an earlier one on its axis. With W, S
    // and D pressed in that order the result is south and east, step 5; once S is released, W
    // counts again and it is step 4.
    for (const auto& h : m_held_walk) {
        if (h.value == Direction::North || h.value == Direction::South) {
            vertical = h.value;
        } else {
            horizontal = h.value;
        }
    }
    if (vertical && horizontal) {
        const bool north = *vertical == Direction::North;
        const bool east = *horizontal == Direction::East;
        if (north) return east ? 4 : 7;
        return east ? 5 : 6;
    }
    if (vertical) return step_number(*vertical);
    if (horizontal) return step_number(*horizontal);
    return std::nullopt;
}

std::optional<std::uint8_t> InputMapper::pending_step() const {
    // Held keys come first, so a pending step shows only when nothing is held. It stays set
    // meanwhile, until the application clears it or the held keys are forgotten.
    if (auto held = held_step()) return held;
    if (pending.set) return pending.step;
    return std::nullopt;
}

bool InputMapper::set_wasd_walking(bool on) {
    const bool was_on = m_wasd_walking;
    // Held arrows and keypad keys stay, as does a pending step. A letter dropped from the turning
    // list gives no TurnRelease when it later comes up.
    if (was_on && !on) {
        const auto is_letter = [](const auto& h) { return is_wasd_letter(h.key); };
        erase_where(m_held_walk, is_letter);
        erase_where(m_held_diagonal, is_letter);
        erase_where(m_held_turn, is_letter);
    }
    m_wasd_walking = on;
    return !was_on && on;
}

}  // namespace kemu::input
