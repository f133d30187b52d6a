// The cyclopedia feature's items steps: each hands the controller (items.hpp) what it needs in a line; the loot
// value source is a setting of the core, and Manage Containers shows the loot panel, which the dock's feature
// fits in. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/core.hpp"
#include "client/app/cyclopedia/items/items.hpp"
#include "client/app/dock/dock_feature.hpp"

namespace vandel {

namespace {

namespace ac = app::cyclopedia;

}  // namespace

void app::cyclopedia::CyclopediaFeature::ensure_cyclopedia_values() { ac::items::ensure_item_values(ui.items); }

void app::cyclopedia::CyclopediaFeature::ensure_cyclopedia_tracked() { ac::items::ensure_item_tracked(ui.items, page_env(core.clock.now())); }

void app::cyclopedia::CyclopediaFeature::toggle_cyclopedia_tracked() { ac::items::toggle_item_tracked(ui.items, page_env(core.clock.now())); }

std::vector<std::string> app::cyclopedia::CyclopediaFeature::cyclopedia_tracked_names() const {
    return ac::items::tracked_item_names(ui.items, cache);
}

bool app::cyclopedia::CyclopediaFeature::set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace) {
    return ac::items::set_own_item_value(ui.items, page_env(core.clock.now()), typed, backspace);
}

void app::cyclopedia::CyclopediaFeature::select_cyclopedia_item(std::uint16_t id) { ac::items::select_item(ui, page_env(core.clock.now()), id); }

void app::cyclopedia::CyclopediaFeature::toggle_cyclopedia_skip() { ac::items::toggle_item_skip(ui, page_env(core.clock.now())); }

std::optional<std::uint64_t> app::cyclopedia::CyclopediaFeature::cyclopedia_resulting() const {
    return ac::items::selected_resulting(ui, core.settings.cyclopedia_loot_source_market);
}

void app::cyclopedia::CyclopediaFeature::cyclopedia_manage_containers() {
    if (!core.live_panels.loot) {
        core.live_panels.loot = true;
        core.save_settings();
        auto& dock_feature = core.feature<app::dock::DockFeature>();
        const auto loot = dock::DockKind::panel(dock::loot_panel);
        if (dock_feature.dock_kind_visible(loot)) dock_feature.fit_docked_in(loot);
    }
    ui.open = false;
}

}  // namespace vandel
