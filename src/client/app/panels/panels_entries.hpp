#pragma once
// ClientApp's names for the entries of the HUD panels: equipment, vitals, combat modes, conditions, skills and
// loot. The record inherits them; each forwards to the feature method of the same name (panels_feature.hpp), which
// the feature host owns. UI thread only.

#include <cstdint>
#include <optional>

#include "client/app/entries.hpp"

namespace vandel::app::panels {

class PanelsEntries : public EntriesBase {
public:
    void cycle_fight_mode();
    void toggle_chase_mode();
};

}  // namespace vandel::app::panels
