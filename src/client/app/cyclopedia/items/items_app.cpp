// The items page's ClientApp entries: each hands the controller (items.hpp) what it needs in a line; the loot
// value source (a setting) and Manage Containers (the loot panel) are the application's own. UI thread.

#include "client/app/client_app.hpp"

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/cyclopedia/items/items.hpp"

namespace vandel {

namespace {

namespace ac = app::cyclopedia;

}  // namespace

void app::cyclopedia::CyclopediaFeature::ensure_cyclopedia_values() { ac::items::ensure_item_values(ui.items); }

void app::cyclopedia::CyclopediaFeature::ensure_cyclopedia_tracked() { ac::items::ensure_item_tracked(ui.items, page_env(client.clock.now())); }

void app::cyclopedia::CyclopediaFeature::toggle_cyclopedia_tracked() { ac::items::toggle_item_tracked(ui.items, page_env(client.clock.now())); }

std::vector<std::string> app::cyclopedia::CyclopediaFeature::cyclopedia_tracked_names() const {
    return ac::items::tracked_item_names(ui.items, cache);
}

bool app::cyclopedia::CyclopediaFeature::set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace) {
    return ac::items::set_own_item_value(ui.items, page_env(client.clock.now()), typed, backspace);
}

void app::cyclopedia::CyclopediaFeature::select_cyclopedia_item(std::uint16_t id) { ac::items::select_item(ui, page_env(client.clock.now()), id); }

void app::cyclopedia::CyclopediaFeature::toggle_cyclopedia_skip() { ac::items::toggle_item_skip(ui, page_env(client.clock.now())); }

std::optional<std::uint64_t> app::cyclopedia::CyclopediaFeature::cyclopedia_resulting() const {
    return ac::items::selected_resulting(ui, client.settings.cyclopedia_loot_source_market);
}

void app::cyclopedia::CyclopediaFeature::cyclopedia_manage_containers() {
    if (!client.live_panels.loot) {
        client.live_panels.loot = true;
        client.save_settings();
        if (client.dock_kind_visible(dock::DockKind::panel(dock::loot_panel))) client.fit_docked_in(dock::DockKind::panel(dock::loot_panel));
    }
    ui.open = false;
}


}  // namespace vandel
