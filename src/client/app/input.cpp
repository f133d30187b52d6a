// Input events from the platform layer. Each event is offered to its takers in a fixed order; the first
// taker consumes it. Answers true when the event ends the program.

#include "client/app/client_app.hpp"

namespace vandel {

bool ClientApp::input(const kemu::platform::InputEvent& event) {
    // The hover mark and the crosshair follow the last pointer position.
    if (const auto* moved = std::get_if<kemu::platform::input::MouseMoved>(&event)) pointer = {moved->x, moved->y};
    return false;
}

}  // namespace vandel
