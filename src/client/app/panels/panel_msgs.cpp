// The side panels' messages: frames (collapse, close, scroll), the equipment panel's buttons, the skill rows
// and the trackers. A panel or row that does not exist makes its message do nothing; offline the commands are
// not sent. UI thread only.

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::panels {

void PanelsFeature::routes(MessageRoutes& routes) { routes.add(*this, &PanelsFeature::apply_panel_message); }

void PanelsFeature::apply_panel_message(const chrome::dock_panel::PanelMsg& msg) {
    using Kind = chrome::dock_panel::PanelMsg::Kind;
    auto& docked = core.feature<dock::DockFeature>();
    switch (msg.kind) {
        case Kind::TogglePanelCollapsed: return docked.toggle_collapsed(dock_model::DockKind::panel(msg.value));
        case Kind::ClosePanel: return docked.close_dock_panel(msg.value);
        case Kind::ToggleSkillRow: {
            const auto id = SkillRowId::unpack(msg.value);
            if (std::ranges::find(skill_rows, id, &SkillRow::id) == skill_rows.end()) return;
            if (!hidden_skill_bars.erase(id)) hidden_skill_bars.insert(id);
            return;
        }
        case Kind::ScrollSkills: return docked.scroll_dock_panel(dock_model::skills_panel, msg.delta);
        case Kind::PressCombatButton: return press_combat_button(msg.value);
        case Kind::StopActions:
            // Stop walking first; then the targets and the walk end (stop_actions says when nothing was sent).
            core.send_game_command(net::cmd::StopWalk{});
            return stop_actions();
        case Kind::RequestOutfit:
            if (!core.send_game_command(net::cmd::RequestOutfit{})) core.show_walk_failure(app::not_sent_text);
            return;
        case Kind::ToggleStore: return core.feature<store::StoreFeature>().toggle_store();
        case Kind::OpenStoreInbox:
            if (!core.send_game_command(net::cmd::OpenStoreInbox{})) return core.show_walk_failure(app::not_sent_text);
            core.feature<store::StoreFeature>().window.inbox_hint = false;
            return;
        case Kind::ScrollPanel: return docked.scroll_dock_panel(msg.value, msg.delta);
        case Kind::OpenBestiaryFromTracker:
            return core.feature<cyclopedia::CyclopediaFeature>().open_cyclopedia_bestiary();
    }
}

}  // namespace vandel::app::panels
