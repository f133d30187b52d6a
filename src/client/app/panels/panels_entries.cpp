// ClientApp's HUD panel entries, each forwarded to the feature. UI thread only.

#include "client/app/panels/panels_entries.hpp"

#include "client/app/panels/panels_feature.hpp"
#include "ui/tree.hpp"

namespace vandel::app::panels {

std::optional<std::uint8_t> PanelsEntries::equipment_slot_at(float x, float y) const {
    return panels_feature->equipment_slot_at(x, y);
}

std::uint16_t PanelsEntries::condition_bits() const { return panels_feature->condition_bits(); }

kemu::ui::tree::Element PanelsEntries::equipment_body(const hud::dock_panel::PanelKey& key) const {
    return panels_feature->equipment_body(key);
}

kemu::ui::tree::Element PanelsEntries::vitals_body(const hud::dock_panel::PanelKey& key) const {
    return panels_feature->vitals_body(key);
}

kemu::ui::tree::Element PanelsEntries::skills_body(const hud::dock_panel::PanelKey& key) const {
    return panels_feature->skills_body(key);
}

kemu::ui::tree::Element PanelsEntries::loot_body(const hud::dock_panel::PanelKey& key) const {
    return panels_feature->loot_body(key);
}

std::uint64_t PanelsEntries::skills_content_key() const { return panels_feature->skills_content_key(); }

void PanelsEntries::decorate_panel(const hud::dock_panel::PanelKey& key, hud::dock_panel::DockPanel& panel) const {
    panels_feature->decorate_panel(key, panel);
}

std::optional<std::string> PanelsEntries::panel_tooltip_at(float x, float y) const {
    return panels_feature->panel_tooltip_at(x, y);
}

std::chrono::milliseconds PanelsEntries::hover_dwell_at(float x, float y) const {
    return panels_feature->hover_dwell_at(x, y);
}

void PanelsEntries::cycle_fight_mode() { panels_feature->cycle_fight_mode(); }

void PanelsEntries::toggle_chase_mode() { panels_feature->toggle_chase_mode(); }

void PanelsEntries::poll_space_chase(kemu::base::SteadyTime now) { panels_feature->poll_space_chase(now); }

bool PanelsEntries::click_loot_pouch(bool right, float x, float y) { return panels_feature->click_loot_pouch(right, x, y); }

std::optional<std::uint8_t> PanelsEntries::loot_drop_category(float x, float y) const {
    return panels_feature->loot_drop_category(x, y);
}

void PanelsEntries::stop_actions() { panels_feature->stop_actions(); }

}  // namespace vandel::app::panels
