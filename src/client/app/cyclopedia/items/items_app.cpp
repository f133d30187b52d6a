// The items page's ClientApp entries: each hands the controller (items.hpp) what it needs in a line; the loot
// value source (a setting) and Manage Containers (the loot panel) are the application's own. UI thread.

#include "client/app/client_app.hpp"

#include "client/app/cyclopedia/items/items.hpp"

namespace vandel {

namespace {

namespace ac = app::cyclopedia;

}  // namespace

void ClientApp::ensure_cyclopedia_values() { ac::items::ensure_item_values(cyclopedia.ui.items); }

void ClientApp::ensure_cyclopedia_tracked() { ac::items::ensure_item_tracked(cyclopedia.ui.items, page_env(clock.now())); }

void ClientApp::toggle_cyclopedia_tracked() { ac::items::toggle_item_tracked(cyclopedia.ui.items, page_env(clock.now())); }

std::vector<std::string> ClientApp::cyclopedia_tracked_names() const {
    return ac::items::tracked_item_names(cyclopedia.ui.items, cyclopedia.cache);
}

bool ClientApp::set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace) {
    return ac::items::set_own_item_value(cyclopedia.ui.items, page_env(clock.now()), typed, backspace);
}

void ClientApp::select_cyclopedia_item(std::uint16_t id) { ac::items::select_item(cyclopedia.ui, page_env(clock.now()), id); }

void ClientApp::toggle_cyclopedia_skip() { ac::items::toggle_item_skip(cyclopedia.ui, page_env(clock.now())); }

std::optional<std::uint64_t> ClientApp::cyclopedia_resulting() const {
    return ac::items::selected_resulting(cyclopedia.ui, settings.cyclopedia_loot_source_market);
}

void ClientApp::cyclopedia_manage_containers() {
    if (!live_panels.loot) {
        live_panels.loot = true;
        save_settings();
        if (dock_kind_visible(dock::DockKind::panel(dock::loot_panel))) fit_docked_in(dock::DockKind::panel(dock::loot_panel));
    }
    cyclopedia.ui.open = false;
}


}  // namespace vandel
