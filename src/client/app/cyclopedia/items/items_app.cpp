// The cyclopedia feature's items steps: each hands the controller (items.hpp) what it needs in a line; the loot
// value source is a setting of the core, and Manage Containers shows the loot panel, which the dock's feature
// fits in. UI thread.

#include "client/app/cyclopedia/cyclopedia_feature.hpp"

#include "client/app/core.hpp"
#include "client/app/cyclopedia/items/items.hpp"
#include "client/app/dock/dock_feature.hpp"

namespace vandel::app::cyclopedia {

void CyclopediaFeature::ensure_cyclopedia_values() { items::ensure_item_values(ui.items); }

void CyclopediaFeature::ensure_cyclopedia_tracked() { items::ensure_item_tracked(ui.items, page_env(core.clock.now())); }

std::vector<std::string> CyclopediaFeature::cyclopedia_tracked_names() const {
    return items::tracked_item_names(ui.items, cache);
}

bool CyclopediaFeature::set_cyclopedia_own_value(std::optional<char32_t> typed, bool backspace) {
    return items::set_own_item_value(ui.items, page_env(core.clock.now()), typed, backspace);
}

std::optional<std::uint64_t> CyclopediaFeature::cyclopedia_resulting() const {
    return items::selected_resulting(ui, core.settings.cyclopedia_loot_source_market);
}

void CyclopediaFeature::cyclopedia_manage_containers() {
    if (!core.live_panels.loot) {
        core.live_panels.loot = true;
        core.save_settings();
        auto& dock_feature = core.feature<app::dock::DockFeature>();
        const auto loot = dock_model::DockKind::panel(dock_model::loot_panel);
        if (dock_feature.dock_kind_visible(loot)) dock_feature.fit_docked_in(loot);
    }
    ui.open = false;
}

}  // namespace vandel::app::cyclopedia
