// The least that the HUD frame, the windows and the UI host must do for the frame build
// until their owners build them: the HUD pass draws only the status line, and no window, menu or modal is open.

#include <algorithm>
#include <cmath>

#include "client/app/client_app.hpp"
#include "graphics/renderer.hpp"

namespace vandel {

kemu::graphics::HudLayout ClientApp::hud(float width, float height) const {
    return kemu::graphics::hud_layout_strips(dock.left, dock.right, hud_strips(), width, height, chat_height);
}

// The top-bar record is not read yet: the character's preferences are the defaults (every item off).
void ClientApp::ensure_topbar_prefs() {
    if (character && !topbar_prefs) topbar_prefs = hud::topbar::TopbarPrefs{};
    if (!character) topbar_prefs.reset();
}
std::optional<hud::topbar::TopbarPrefs> ClientApp::current_topbar_prefs() const { return topbar_prefs; }

void ClientApp::render_hud(frame::FrameCtx&, const kemu::ui::tokens::PanelStyle&, kemu::base::SteadyTime now) {
    // The status line is one of the modal band's overlay messages.
    draw_container_windows(now);
}

// No docked container is drawn yet: nothing can be hit or dropped on.
void ClientApp::draw_container_windows(kemu::base::SteadyTime) { container_windows.clear(); }

bool ClientApp::modal_open() const { return false; }
bool ClientApp::any_window_open() const { return context_menu.has_value() || mark_dialog.has_value(); }

void ClientApp::open_context_menu_rows(windows::context_menu::Rows rows, float x, float y) {
    context_menu = windows::context_menu::ContextMenu{std::move(rows), x, y};
}

}  // namespace vandel
