// Input events from the platform layer. Each event is offered to its takers in a fixed order; the first
// taker consumes it. Answers true when the event ends the program.

#include "client/app/client_app.hpp"

namespace vandel {

bool ClientApp::input(const kemu::platform::InputEvent& /*event*/) { return false; }

}  // namespace vandel
