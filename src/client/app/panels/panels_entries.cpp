// ClientApp's HUD panel entries, each forwarded to the feature. UI thread only.

#include "client/app/panels/panels_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::panels {

std::optional<std::uint8_t> PanelsEntries::equipment_slot_at(float x, float y) const {
    return entries_core().feature<PanelsFeature>().equipment_slot_at(x, y);
}

void PanelsEntries::cycle_fight_mode() { entries_core().feature<PanelsFeature>().cycle_fight_mode(); }

void PanelsEntries::toggle_chase_mode() { entries_core().feature<PanelsFeature>().toggle_chase_mode(); }

std::optional<std::uint8_t> PanelsEntries::loot_drop_category(float x, float y) const {
    return entries_core().feature<PanelsFeature>().loot_drop_category(x, y);
}

void PanelsEntries::stop_actions() { entries_core().feature<PanelsFeature>().stop_actions(); }

}  // namespace vandel::app::panels
