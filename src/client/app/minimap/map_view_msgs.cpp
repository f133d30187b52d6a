// The Map View panel's buttons: the floor shown, the zoom, the view reset and the full map toggle.

#include <algorithm>

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel {

void ClientApp::apply_map_view_message(const ui_host::PanelMsg& msg) {
    using Kind = ui_host::PanelMsg::Kind;
    switch (msg.kind) {
        case Kind::MinimapFloor: {
            const auto step = static_cast<std::int32_t>(static_cast<std::uint32_t>(msg.value));
            minimap_view.floor_offset = std::clamp(minimap_view.floor_offset + std::clamp(step, -15, 15), -15, 15);
            return;
        }
        case Kind::MinimapZoom: {
            const float zoom = minimap_view.panel_zoom;
            set_minimap_zoom(msg.flag ? std::min(zoom * 2, app::minimap::max_panel_zoom)
                                      : std::max(zoom * 0.5f, app::minimap::min_panel_zoom));
            return;
        }
        case Kind::MinimapReset:
            set_minimap_zoom(1);
            minimap_view.pan_x = minimap_view.pan_y = 0;
            minimap_view.floor_offset = 0;
            minimap_view.last_player.reset();
            if (scene.game && scene.game->world) minimap_view.last_player = scene.game->world->centre;
            return;
        case Kind::ToggleFullMap:
            if (minimap_view.fullmap_open) {
                close_fullmap();
            } else {
                minimap_view.fullmap_centre.reset();
                minimap_view.fullmap_open = true;
            }
            return;
        default: return;
    }
}

}  // namespace vandel
