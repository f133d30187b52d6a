// The context menu window: the root "context_menu" follows the open menu, a chosen row closes the menu and is
// carried out, and a left click on the game performs the row under it.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/containers/containers.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/windows/context_menu/menu_window.hpp"
#include "ui/layout.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace cm = windows::context_menu;

std::vector<cm::ContextRow> ClientApp::context_menu_rows() const {
    if (!context_menu) return {};
    // The radio mark of a slot's item use mode, on the bar the menu addresses.
    const auto use_mode_of = [&](std::uint8_t slot) -> std::optional<std::uint8_t> {
        if (menu_bar >= app::hotkeys::kBars || slot >= actionbar::kCells) return std::nullopt;
        const auto& cell = hotkeys->state.bar(menu_bar).cells[slot];
        if (!cell || !std::holds_alternative<actionbar::ItemSlot>(cell->slot)) return std::nullopt;
        return static_cast<std::uint8_t>(cell->mode);
    };
    return cm::shown_rows(context_menu->rows, use_mode_of);
}

void ClientApp::sync_context_menu_root() {
    std::optional<cm::ContextMenuKey> next;
    if (context_menu) next = cm::ContextMenuKey{context_menu_rows(), context_menu->x, context_menu->y};
    if (!next && ui.state != ui_host::UiSlot::State::Ready) {
        context_menu_key.reset();
        return;
    }
    with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        const bool open = tree.is_open(cm::root_name);
        if (next == app.context_menu_key && open == next.has_value()) return;
        if (open) tree.close(cm::root_name);
        if (next) {
            // The menu covers what the pointer rested on: that hover ends, and its tooltip with it (it would
            // show over the rows); the next move finds the row under the pointer.
            if (!open) {
                tree.input_state.hovered.reset();
                tree.input_state.hover_since.reset();
            }
            tree.open(cm::context_menu_root(*next));
            tree.frame_root(cm::root_name, kemu::ui::AppRef(std::as_const(app)), app.clock.now());
            // Where the rows landed, once per menu shown (the window may move the menu to keep it inside).
            std::string rows;
            for (std::size_t i = 0; i < next->rows.size(); ++i) {
                if (const auto r = tree.rect(fmt::format("{}/{}", cm::root_name, i))) {
                    rows += fmt::format(" {}@{},{}", next->rows[i].label, r->x + r->w / 2, r->y + r->h / 2);
                }
            }
            spdlog::info("context menu: shown rows={} at:{}", next->rows.size(), rows);
        }
        app.context_menu_key = std::move(next);
    });
}

void ClientApp::close_context_menu() {
    context_menu.reset();
    sync_context_menu_root();
}

bool ClientApp::click_context_menu(float x, float y) {
    if (!context_menu) return false;
    std::optional<cm::ContextAction> chosen;
    with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        for (std::size_t i = 0; i < app.context_menu->rows.size(); ++i) {
            const auto rect = tree.logical_rect(fmt::format("{}/{}", cm::root_name, i));
            if (rect && app::containers::contains(kemu::ui::layout::physical(*rect, tree.scale), x, y)) {
                chosen = app.context_menu->rows[i].action;
                break;
            }
        }
    });
    close_context_menu();
    if (chosen) perform_context_action(*chosen);
    return true;
}

void ClientApp::apply_context_menu_msg(const ui_host::DialogMsg::ContextAction& msg) {
    // The row the message names, as long as the menu still shows it there.
    std::optional<cm::ContextAction> chosen;
    if (context_menu && msg.action < context_menu->rows.size() && context_menu->rows[msg.action].label.starts_with(msg.text)) {
        chosen = context_menu->rows[msg.action].action;
    }
    close_context_menu();
    if (chosen) perform_context_action(*chosen);
}

}  // namespace vandel

// The context menu's part in the core's loops. A menu opened on something of the world closes when the player
// leaves it.

namespace vandel::app {

namespace {

class ContextMenuFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void sync_roots(const SyncPass&) override { client.sync_context_menu_root(); }
    bool covers_world(float, float) override { return client.context_menu.has_value(); }
    bool window_open() const override { return client.context_menu.has_value(); }
    void leave_game() override { client.close_context_menu(); }
};

}  // namespace

std::unique_ptr<Feature> context_menu::make_context_menu_feature(ClientApp& app) { return std::make_unique<ContextMenuFeature>(app); }

}  // namespace vandel::app
