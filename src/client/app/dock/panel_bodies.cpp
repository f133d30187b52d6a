// The bodies of the side panels inside their common frame. A panel without its own case is the frame alone.
// UI thread only.

#include "client/app/client_app.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/hud/loot_panel/loot_panel.hpp"
#include "game/game_state.hpp"
#include "client/hud/dock_panel/dock_panel.hpp"
#include "ui/tree.hpp"

namespace vandel::app::dock {

std::uint64_t DockFeature::panel_content_key(std::uint64_t panel) const {
    switch (panel) {
        case dock::equipment_panel: return client.condition_bits();
        case dock::loot_panel: return client.game && hud::loot_panel::available(*client.game) ? 1 : 0;
        case dock::skills_panel: return client.skills_content_key();
        case dock::battle_panel: return client.battle_content_key();
        case dock::vip_panel: return client.vip_content_key();
        case dock::party_panel: return client.party_content_key();
        default: return 0;
    }
}

std::optional<kemu::ui::tree::Element> DockFeature::panel_body(const hud::dock_panel::PanelKey& key) const {
    switch (key.panel) {
        case dock::equipment_panel: return client.equipment_body(key);
        case dock::vitals_panel: return client.vitals_body(key);
        case dock::skills_panel: return client.skills_body(key);
        case dock::loot_panel: return client.loot_body(key);
        case dock::battle_panel: return client.battle_body(key);
        case dock::map_view_panel: return client.mapview_body(key);
        case dock::vip_panel: return client.vip_body(key);
        case dock::party_panel: return client.party_body(key);
        default: return std::nullopt;
    }
}

void DockFeature::decorate_panel_frame(hud::dock_panel::DockPanel& frame) const {
    switch (frame.kind.number) {
        case dock::battle_panel: client.decorate_battle_frame(frame); return;
        case dock::vip_panel: client.decorate_vip_frame(frame); return;
        case dock::party_panel: client.decorate_party_frame(frame); return;
        default: return;
    }
}

}  // namespace vandel::app::dock
