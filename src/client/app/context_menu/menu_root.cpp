// The context menu window: the root "context_menu" follows the open menu, a chosen row closes the menu and is
// carried out, and a left click on the game performs the row under it.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/context_menu/menu_window.hpp"
#include "client/app/core.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/keyed_root.hpp"
#include "ui/layout.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::context_menu {


std::vector<context_menu::ContextRow> ContextMenuFeature::context_menu_rows() const {
    if (!menu) return {};
    // The radio mark of a slot's item use mode, on the bar the menu addresses.
    const auto use_mode_of = [&](std::uint8_t slot) -> std::optional<std::uint8_t> {
        if (menu_bar >= hotkeys::kBars || slot >= actionbar::kCells) return std::nullopt;
        const auto& cell = core.feature<hotkeys::HotkeysFeature>().state.bar(menu_bar).cells[slot];
        if (!cell || !std::holds_alternative<actionbar::ItemSlot>(cell->slot)) return std::nullopt;
        return static_cast<std::uint8_t>(cell->mode);
    };
    return context_menu::shown_rows(menu->rows, use_mode_of);
}

void ContextMenuFeature::sync_context_menu_root() {
    std::optional<context_menu::ContextMenuKey> next;
    if (menu) next = context_menu::ContextMenuKey{context_menu_rows(), menu->x, menu->y};
    if (!next && core.ui.state != ui_bridge::UiSlot::State::Ready) {
        menu_key.reset();
        return;
    }
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        const bool open = tree.is_open(context_menu::root_name);
        if (next == menu_key && open == next.has_value()) return;
        if (open) tree.close(context_menu::root_name);
        if (next) {
            // The menu covers what the pointer rested on: that hover ends, and its tooltip with it (it would
            // show over the rows); the next move finds the row under the pointer.
            if (!open) {
                tree.input_state.hovered.reset();
                tree.input_state.hover_since.reset();
            }
            tree.open(context_menu::context_menu_root(*next));
            tree.frame_root(context_menu::root_name, kemu::ui::AppRef(std::as_const(core)), core.clock.now());
            // Where the rows landed, once per menu shown (the window may move the menu to keep it inside).
            std::string rows;
            for (std::size_t i = 0; i < next->rows.size(); ++i) {
                if (const auto r = tree.rect(fmt::format("{}/{}", context_menu::root_name, i))) {
                    rows += fmt::format(" {}@{},{}", next->rows[i].label, r->x + r->w / 2, r->y + r->h / 2);
                }
            }
            spdlog::info("context menu: shown rows={} at:{}", next->rows.size(), rows);
        }
        menu_key = std::move(next);
    });
}

void ContextMenuFeature::close_context_menu() {
    menu.reset();
    sync_context_menu_root();
}

void ContextMenuFeature::routes(MessageRoutes& routes) { routes.add(*this, &ContextMenuFeature::apply_context_menu_msg); }

void ContextMenuFeature::apply_context_menu_msg(const context_menu::ContextMenuMsg& msg) {
    // The row the message names, as long as the menu still shows it there.
    std::optional<context_menu::ContextAction> chosen;
    if (menu && msg.action < menu->rows.size() && menu->rows[msg.action].label.starts_with(msg.text)) {
        chosen = menu->rows[msg.action].action;
    }
    close_context_menu();
    if (chosen) perform_context_action(*chosen);
}

bool ContextMenuFeature::click_context_menu(float x, float y) {
    if (!menu) return false;
    std::optional<context_menu::ContextAction> chosen;
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        for (std::size_t i = 0; i < menu->rows.size(); ++i) {
            const auto rect = tree.logical_rect(fmt::format("{}/{}", context_menu::root_name, i));
            if (rect && kemu::ui::layout::physical(*rect, tree.scale).contains(x, y)) {
                chosen = menu->rows[i].action;
                break;
            }
        }
    });
    close_context_menu();
    if (chosen) perform_context_action(*chosen);
    return true;
}

void ContextMenuFeature::sync_roots(const SyncPass& pass) {
    sync_context_menu_root();
    // Keys and typed text pass the menu: the routing's own Escape closes it.
    app::set_root_inert(core, context_menu::root_name, pass.keyboard);
}

bool ContextMenuFeature::covers_world(float, float) { return menu.has_value(); }

bool ContextMenuFeature::window_open() const { return menu.has_value(); }

void ContextMenuFeature::leave_game() { close_context_menu(); }

}  // namespace vandel::app::context_menu
