// ClientApp's HUD panel entries, each forwarded to the feature. UI thread only.

#include "client/app/panels/panels_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::panels {

void PanelsEntries::cycle_fight_mode() { entries_core().feature<PanelsFeature>().cycle_fight_mode(); }

void PanelsEntries::toggle_chase_mode() { entries_core().feature<PanelsFeature>().toggle_chase_mode(); }

}  // namespace vandel::app::panels
