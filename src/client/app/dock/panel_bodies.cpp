// The bodies of the side panels inside their common frame. A panel without its own case is the frame alone.
// UI thread only.

#include "client/app/client_app.hpp"
#include "ui/tree.hpp"

namespace vandel {

std::uint64_t ClientApp::panel_content_key(std::uint64_t panel) const {
    switch (panel) {
        default: return 0;
    }
}

std::optional<kemu::ui::tree::Element> ClientApp::panel_body(const hud::dock_panel::PanelKey& key) const {
    switch (key.panel) {
        default: return std::nullopt;
    }
}

}  // namespace vandel
