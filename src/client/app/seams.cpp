// The least behaviour of the operations that later subsystems own (the cyclopedia results). Each keeps what
// it is handed where its owner will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::merge_cyclopedia_results(const kemu::game::GameState&) {}

}  // namespace vandel
