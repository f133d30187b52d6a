#pragma once
// What the input routing keeps between events (ClientApp::input, app/input.cpp) and the answer every taker
// of an event gives.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "base/clock.hpp"
#include "platform/keys.hpp"

namespace vandel::input {

// One byte, as every taker answers: the low bit is what ClientApp::input returns.
enum class TakerResult : std::uint8_t {
    Taken = 0,     // taken; the client goes on
    Quit = 1,      // taken, and the client must end
    NotTaken = 2,  // the next taker is tried
};

// What the keyboard sends: a key, pressed or released, or a typed character.
inline bool is_key_or_text(const kemu::platform::InputEvent& event) {
    return std::holds_alternative<kemu::platform::input::Key>(event) || std::holds_alternative<kemu::platform::input::Text>(event);
}

struct PointerPos {
    float x = 0;
    float y = 0;
};

// Kept for the whole run; `held_keys` lives beside the screen in ClientApp because every screen change
// empties it.
struct RoutingState {
    PointerPos pointer_pos;
    // Time and place of the last pointer movement of more than 2 px on either axis (hover tooltips wait on it).
    std::optional<std::pair<kemu::base::SteadyTime, PointerPos>> last_move;
    bool left_held = false;
    // The last press or release of a button other than the left one was a press.
    bool other_button_held = false;
    // The base band of the UI took the current left press: moves and the left release go to it too.
    bool base_press = false;
    // The modifiers of the last mouse button event: a drop reads Shift at the release.
    kemu::platform::Modifiers button_modifiers;
    // The left press of the gesture under way came while a crosshair was up: its release resolves it.
    bool crosshair_press = false;
    // While a mouse button's event is handled: when it happened, as the window system stamped it.
    std::optional<kemu::base::SteadyTime> event_at;
    // A plain Space press that nothing binds, with chat mode off: held long enough, it switches chase on.
    std::optional<kemu::base::SteadyTime> space_press_at;
};

}  // namespace vandel::input
