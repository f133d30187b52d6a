// The least that the windows and the UI host must do for the frame build until their owners build them:
// no window, menu or modal is open.

#include <algorithm>
#include <cmath>

#include "client/app/client_app.hpp"
#include "graphics/renderer.hpp"

namespace vandel {

kemu::graphics::HudLayout ClientApp::hud(float width, float height) const {
    return kemu::graphics::hud_layout_strips(dock.left, dock.right, hud_strips(), width, height, chat_height);
}

bool ClientApp::modal_open() const { return false; }
bool ClientApp::any_window_open() const { return context_menu.has_value() || mark_dialog.has_value(); }

void ClientApp::open_context_menu_rows(windows::context_menu::Rows rows, float x, float y) {
    context_menu = windows::context_menu::ContextMenu{std::move(rows), x, y};
}

}  // namespace vandel
