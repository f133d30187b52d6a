#include "client/app/client_app.hpp"

namespace vandel {

// Predicted walking against the server's answer; built with client-side walking.
void ClientApp::reconcile_walk(const kemu::game::GameState*, const kemu::game::GameState&, kemu::base::SteadyTime) {}

}  // namespace vandel
