// The bodies of the side panels inside their common frame. A panel without its own case is the frame alone.
// UI thread only.

#include "client/app/battle/battle_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/panels/loot_panel.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/chrome/dock_panel/dock_panel.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel::app::dock {

// Routes the three things a side panel needs from its feature by panel number: a number standing
// for its content, its body, and additions to its frame. The content number goes into the panel's
// key, so a changed number makes a different key and lets the root be rebuilt. The three switches
// are separate and do not cover the same panels, so a new panel has to be considered in each.
std::uint64_t DockFeature::panel_content_key(std::uint64_t panel) const {
    switch (panel) {
        case dock::equipment_panel: return core.feature<panels::PanelsFeature>().condition_bits();
        // The game is tested first because available takes it by reference; without a game the
        // number is 0, as when loot is not available.
        case dock::loot_panel: return core.game && panels::available(*core.game) ? 1 : 0;
        case dock::skills_panel: return core.feature<panels::PanelsFeature>().skills_content_key();
        case dock::vitals_panel: return core.feature<panels::PanelsFeature>().vitals_content_key();
        case dock::battle_panel: return core.feature<battle::BattleFeature>().content_key();
        case dock::vip_panel: return core.feature<vip::VipFeature>().content_key();
        case dock::party_panel: return core.feature<party::PartyFeature>().content_key();
        // The Map View has a body but lands here, so its number stays 0 and tells nothing of a
        // change in its content.
        default: return 0;
    }
}

std::optional<kemu::ui::tree::Element> DockFeature::panel_body(const chrome::dock_panel::PanelKey& key) const {
    switch (key.panel) {
        case dock::equipment_panel: return core.feature<panels::PanelsFeature>().equipment_body(key);
        case dock::vitals_panel: return core.feature<panels::PanelsFeature>().vitals_body(key);
        case dock::skills_panel: return core.feature<panels::PanelsFeature>().skills_body(key);
        case dock::loot_panel: return core.feature<panels::PanelsFeature>().loot_body(key);
        case dock::battle_panel: return core.feature<battle::BattleFeature>().body(key);
        case dock::map_view_panel: return core.feature<minimap::MinimapFeature>().mapview_body(key);
        case dock::vip_panel: return core.feature<vip::VipFeature>().body(key);
        case dock::party_panel: return core.feature<party::PartyFeature>().body(key);
        // No body is a valid answer, not an error.
        default: return std::nullopt;
    }
}

void DockFeature::decorate_panel_frame(chrome::dock_panel::DockPanel& frame) const {
    // Only the number is looked at, not whether the kind is a container, so the caller must pass a
    // panel's frame with its kind already set.
    switch (frame.kind.number) {
        case dock::battle_panel: core.feature<battle::BattleFeature>().decorate_frame(frame); return;
        case dock::vip_panel: core.feature<vip::VipFeature>().decorate_frame(frame); return;
        case dock::party_panel: core.feature<party::PartyFeature>().decorate_frame(frame); return;
        default: return;
    }
}

}  // namespace vandel::app::dock
