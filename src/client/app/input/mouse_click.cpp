// The finished clicks of the key-to-action mapper on what the client draws itself: a left click walks and
// selects (Shift looks, Ctrl opens the context menu, Alt attacks); a right click opens the menus of the
// lists and bars, greets an NPC, uses, opens, attacks or starts a use-with; both buttons look. Each passes
// its route's declared steps (app/features.cpp) until one takes it; the steps here are the core's own.

#include "client/app/client_app.hpp"
#include "client/app/input/world_steps.hpp"

namespace vandel {

void ClientApp::route_click(kemu::platform::Modifiers m, float x, float y) { click_route.run(m, x, y); }

void ClientApp::route_right_click(kemu::platform::Modifiers m, float x, float y) { right_click_route.run(m, x, y); }

void ClientApp::route_both_buttons(float x, float y) { both_buttons_route.run(x, y); }

}  // namespace vandel

namespace vandel::app::input {

bool click_ends_gestures(ClientApp& app, kemu::platform::Modifiers, float, float) {
    app.cancel_drags();
    return false;
}

bool behind_a_modal(ClientApp& app, kemu::platform::Modifiers, float, float) { return app.modal_open(); }

bool behind_a_modal(ClientApp& app, float, float) { return app.modal_open(); }

bool shift_on_nothing(ClientApp&, kemu::platform::Modifiers modifiers, float, float) { return modifiers.shift; }

}  // namespace vandel::app::input
