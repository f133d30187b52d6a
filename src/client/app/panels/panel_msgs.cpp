// The side panels' messages: frames (collapse, close, scroll), the equipment panel's buttons, the skill rows,
// the minimap's buttons, the container panels and the trackers. A panel, container or row that does not
// exist makes its message do nothing; offline the commands are not sent. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel {

namespace {

constexpr std::uint8_t bestiary_page = 2;

}  // namespace

void ClientApp::apply_panel_message(const ui_host::PanelMsg& msg) {
    using Kind = ui_host::PanelMsg::Kind;
    switch (msg.kind) {
        case Kind::TogglePanelCollapsed: return toggle_collapsed(dock::DockKind::panel(msg.value));
        case Kind::ClosePanel: return close_dock_panel(msg.value);
        case Kind::ToggleSkillRow: {
            const auto id = hud::skills::SkillRowId::unpack(msg.value);
            if (std::ranges::find(skill_rows, id, &hud::skills::SkillRow::id) == skill_rows.end()) return;
            if (!hidden_skill_bars.erase(id)) hidden_skill_bars.insert(id);
            return;
        }
        case Kind::ScrollSkills: return scroll_dock_panel(dock::skills_panel, msg.delta);
        case Kind::PressCombatButton: return press_combat_button(msg.value);
        case Kind::StopActions:
            // Stop walking first; then the targets and the walk end (stop_actions says when nothing was sent).
            send_game_command(net::cmd::StopWalk{});
            return stop_actions();
        case Kind::RequestOutfit:
            if (!send_game_command(net::cmd::RequestOutfit{})) show_walk_failure(app::walk::not_sent_text);
            return;
        case Kind::ToggleStore: store_window.open = !store_window.open; return;
        case Kind::OpenStoreInbox:
            if (!send_game_command(net::cmd::OpenStoreInbox{})) return show_walk_failure(app::walk::not_sent_text);
            store_inbox_new = false;
            return;
        case Kind::MinimapFloor:
            minimap_view.floor_offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                std::int64_t{minimap_view.floor_offset} + static_cast<std::int32_t>(static_cast<std::uint32_t>(msg.value)),
                -15, 15));
            return;
        case Kind::MinimapZoom: {
            const float zoom = minimap_view.panel_zoom;
            return set_minimap_zoom(msg.flag ? std::min(zoom * 2, 8.0f) : std::max(zoom * 0.5f, 0.5f));
        }
        case Kind::MinimapReset:
            set_minimap_zoom(1.0f);
            minimap_view.pan_x = minimap_view.pan_y = 0;
            minimap_view.floor_offset = 0;
            return;
        case Kind::ToggleFullMap:
            if (minimap_view.fullmap_open) return close_fullmap();
            minimap_view.fullmap_centre.reset();
            minimap_view.fullmap_open = true;
            return;
        case Kind::ScrollPanel: return scroll_dock_panel(msg.value, msg.delta);
        case Kind::OpenVipAdd: vip_add_dialog = app::seams::VipAddDialog{}; return;
        case Kind::ToggleContainerCollapsed:
            return toggle_collapsed(dock::DockKind::container(static_cast<std::uint8_t>(msg.value)));
        case Kind::CloseContainer: {
            const auto id = static_cast<std::uint8_t>(msg.value);
            send_game_command(net::cmd::CloseContainer{id});
            std::erase_if(dock.items, [&](const dock::DockItem& item) { return item.kind == dock::DockKind::container(id); });
            return;
        }
        case Kind::ContainerUp:
            send_game_command(net::cmd::OpenParentContainer{static_cast<std::uint8_t>(msg.value)});
            return;
        case Kind::ContainerPage: {
            if (!game) return;
            const auto id = static_cast<std::uint8_t>(msg.value);
            const auto open = std::ranges::find(game->containers, id, &kemu::game::ContainerState::id);
            if (open == game->containers.end()) return;
            const std::int64_t first = open->first_index, step = open->capacity;
            const auto next = msg.flag ? std::max<std::int64_t>(0, first - step) : std::min<std::int64_t>(65535, first + step);
            send_game_command(net::cmd::SeekInContainer{id, static_cast<std::uint16_t>(next)});
            return;
        }
        case Kind::OpenBestiaryFromTracker:
            cyclopedia_open = true;
            cyclopedia_page = bestiary_page;
            return;
        default:
            // The loot help window and the battle list's preferences come with their owners.
            spdlog::debug("ui: panel message not handled kind={}", static_cast<int>(msg.kind));
            return;
    }
}

}  // namespace vandel
