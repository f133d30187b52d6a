// The least that the HUD frame, the HUD panels, the windows and the UI host must do for the frame build
// until their owners build them: the dock's columns fit by the HUD's minimum width, nothing is placed on
// screen yet, the HUD pass draws only the status line, and no window, menu or modal is open.

#include <algorithm>
#include <cmath>

#include "client/app/client_app.hpp"
#include "graphics/renderer.hpp"

namespace vandel {

kemu::graphics::HudLayout ClientApp::hud(float width, float height) const {
    return kemu::graphics::hud_layout_strips(dock.left, dock.right, hud_strips(), width, height, chat_height);
}

bool ClientApp::cols_fit(std::uint64_t left, std::uint64_t right) const {
    return window_size().first >= kemu::graphics::hud_min_width(left, right, hud_strips());
}

void ClientApp::fit_dock_columns() {
    // Panels whose column no longer exists go to the last column of the dock; the Big Slots keep theirs.
    const std::uint64_t last = dock::last_column(dock);
    for (auto& item : dock.items) {
        if (item.column < dock::right_big_slot_first && item.column > last) item.column = last;
    }
    persist_dock();
}

bool ClientApp::dock_kind_visible(dock::DockKind kind) const {
    return std::ranges::any_of(dock.items, [&](const dock::DockItem& item) {
        return item.kind == kind && item.column < dock::unplaced_column;
    });
}

// The dock lays out no panel on screen yet.
std::optional<kemu::graphics::Rect> ClientApp::dock_item_frame(dock::DockKind) const { return std::nullopt; }
std::optional<kemu::graphics::Rect> ClientApp::header_panel_rect(dock::DockKind) const { return std::nullopt; }

// The top-bar record is not read yet: the character's preferences are the defaults (every item off).
void ClientApp::ensure_topbar_prefs() {
    if (character && !topbar_prefs) topbar_prefs = hud::topbar::TopbarPrefs{};
    if (!character) topbar_prefs.reset();
}
std::optional<hud::topbar::TopbarPrefs> ClientApp::current_topbar_prefs() const { return topbar_prefs; }

// There is no loot panel on screen yet.
std::optional<std::uint8_t> ClientApp::loot_drop_category(float, float) const { return std::nullopt; }

void ClientApp::render_hud(frame::FrameCtx&, const kemu::ui::tokens::PanelStyle&, kemu::base::SteadyTime) {
    // No container window is drawn yet; the status line is one of the modal band's overlay messages.
    container_windows.clear();
}

bool ClientApp::modal_open() const { return false; }
bool ClientApp::any_window_open() const { return context_menu.has_value() || mark_dialog.has_value(); }

void ClientApp::open_context_menu_rows(windows::context_menu::Rows rows, float x, float y) {
    context_menu = windows::context_menu::ContextMenu{std::move(rows), x, y};
}

}  // namespace vandel
