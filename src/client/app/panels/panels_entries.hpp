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
    std::optional<std::uint8_t> equipment_slot_at(float x, float y) const;
    void cycle_fight_mode();
    void toggle_chase_mode();
    std::optional<std::uint8_t> loot_drop_category(float x, float y) const;
    void stop_actions();
};

}  // namespace vandel::app::panels
