#pragma once
// ClientApp's names for the entries of the HUD panels: equipment, vitals, combat modes, conditions, skills and
// loot. The record inherits them; each forwards to the feature (panels_feature.hpp), which the feature host owns.
// UI thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "base/clock.hpp"

namespace kemu::ui::tree {
class Element;
}
namespace vandel::hud::dock_panel {
struct DockPanel;
struct PanelKey;
}

namespace vandel::app::panels {

class PanelsFeature;

class PanelsEntries {
public:
    std::optional<std::uint8_t> equipment_slot_at(float x, float y) const;
    std::uint16_t condition_bits() const;
    kemu::ui::tree::Element equipment_body(const hud::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element vitals_body(const hud::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element skills_body(const hud::dock_panel::PanelKey& key) const;
    kemu::ui::tree::Element loot_body(const hud::dock_panel::PanelKey& key) const;
    std::uint64_t skills_content_key() const;
    void decorate_panel(const hud::dock_panel::PanelKey& key, hud::dock_panel::DockPanel& panel) const;
    std::optional<std::string> panel_tooltip_at(float x, float y) const;
    std::chrono::milliseconds hover_dwell_at(float x, float y) const;
    void cycle_fight_mode();
    void toggle_chase_mode();
    void poll_space_chase(kemu::base::SteadyTime now);
    bool click_loot_pouch(bool right, float x, float y);
    std::optional<std::uint8_t> loot_drop_category(float x, float y) const;
    void stop_actions();

    // Set once when the features are declared.
    PanelsFeature* panels_feature = nullptr;
};

}  // namespace vandel::app::panels
