#pragma once
// What the input routing keeps between events (ClientApp::input, app/input.cpp) and the answer every taker
// of an event gives.

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "base/clock.hpp"
#include "platform/keys.hpp"

namespace vandel::input_model {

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

// An event of the game world on its way through the takers after the window roots (app/features.cpp,
// declare_world_takers), with what the core's steps found out about it on the way: the takers after those
// steps act on it.
struct GameEvent {
    const kemu::platform::InputEvent& event;
    // An item the mouse routes carry is over one of their drop targets: the UI's windows must not take its
    // moves and its release there.
    bool passes_windows = false;
    // What the UI's window bands answered, once they had the event.
    TakerResult windows = TakerResult::NotTaken;
    // A pointer event the docked panels may have: nothing stands over them at the pointer.
    bool reaches_docked_panels = false;
};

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
    // The pointer went out of the window and has not moved inside it since: `pointer_pos` is where it crossed
    // the edge, and nothing of the client lies under it.
    bool pointer_outside = false;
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

}  // namespace vandel::input_model
