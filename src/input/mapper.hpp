#pragma once
// The key-to-action mapper: turns raw input events into game actions, remembers which walking keys are held and in
// which order, and turns the mouse buttons into gestures. It knows nothing of the game and reads no clock; the
// application owns one for the whole run and polls pending_step on every redraw.
//
// Releases must reach process even when something earlier in the input chain consumed them, or a key stays held
// and a button pressed.

#include <cstdint>
#include <optional>
#include <vector>

#include "input/action.hpp"
#include "input/bindings.hpp"
#include "platform/keys.hpp"

namespace kemu::input {

// The single step asked for by a key that went down; kept until the application acts on it, so a key tapped and
// released between two redraws still gives one step.
struct PendingStep {
    bool set = false;
    std::uint8_t step = 0;  // 0-7
};

class InputMapper {
public:
    InputMapper();

    // Feeds one event; updates the held keys and the gesture state.
    Action process(const platform::InputEvent& event);

    // The step the held walking keys ask for now: a held diagonal wins; otherwise, with smart_walk, the latest
    // vertical and the latest horizontal key combine into a diagonal; otherwise the latest straight key.
    std::optional<std::uint8_t> held_step() const;
    // held_step, or else the pending single step; clears nothing.
    std::optional<std::uint8_t> pending_step() const;

    // Forgets every held walking and turning key and the pending step (the screen changed under them); the
    // mouse gestures are left to their releases.
    void forget_held_keys();

    // Switching off forgets the held letter keys at once; true only when the flag goes from off to on.
    bool set_wasd_walking(bool on);

    // The application clears pending.set once it has acted on the step.
    PendingStep pending;
    // Combine a held vertical and a held horizontal key into a diagonal step.
    bool smart_walk = true;

private:
    template <typename Payload>
    struct Held {
        platform::Key key;
        Payload value;
    };
    struct Point {
        float x = 0, y = 0;
    };

    Action key_event(const platform::input::Key& event);
    Action pointer_moved(const platform::input::MouseMoved& event);
    Action button_pressed(const platform::input::MouseButton& event);
    Action button_released(const platform::input::MouseButton& event);
    void focus_lost();

    std::vector<Held<Direction>> m_held_walk;
    std::vector<Held<std::uint8_t>> m_held_diagonal;
    std::vector<Held<Direction>> m_held_turn;
    Bindings m_bindings;
    Point m_pointer;
    Point m_left_press_at;
    Point m_right_press_at;
    bool m_left_down = false;
    bool m_left_dragging = false;
    platform::Modifiers m_left_press_mods;
    bool m_right_down = false;
    bool m_right_dragging = false;
    bool m_both_buttons = false;
    bool m_wasd_walking = true;
};

}  // namespace kemu::input
