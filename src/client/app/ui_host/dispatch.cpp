// The one road from the interface into the application: every message a widget sends is applied here, one at
// a time, by the feature that declared its type to the host. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/ui_bridge/ui_msg.hpp"

namespace vandel {

void ClientApp::apply_ui_message(ui_bridge::UiMsg msg) {
    // A message a window declares beside its widgets goes to the feature that applies its type.
    if (features.apply(msg)) return;
    // A message that no feature claims changes nothing.
    spdlog::debug("ui: message not handled group={} type={}", ui_bridge::group_name(msg), msg.name());
}

}  // namespace vandel
