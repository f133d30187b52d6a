// The least behaviour of the operations that later subsystems own (the information dialog). Each keeps what it
// is handed where its owner will find it, and claims nothing it does not do.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

namespace vandel {

void ClientApp::show_information(const std::string& text) {
    information_text = text;
    if (!app_dialog) app_dialog = 3;
}

}  // namespace vandel
