// The Map View panel's buttons: the floor shown, the zoom, the view reset and the full map toggle.

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::minimap {

void MinimapFeature::apply_map_view_message(const MapViewMsg& msg) {
    using Kind = MapViewMsg::Kind;
    switch (msg.kind) {
        case Kind::Floor:
            // The inner clamp keeps a huge step from overflowing the sum: offset 10 with 100
            // floors becomes 10 + 15 = 25, then 15.
            view.floor_offset = std::clamp(view.floor_offset + std::clamp(msg.floors, -15, 15), -15, 15);
            return;
        case Kind::Zoom: {
            const float zoom = view.panel_zoom;
            // A step doubles or halves, so 1 goes to 2 or 0.5, and the limits hold it at 8 and
            // 0.5.
            set_minimap_zoom(msg.zoom_in ? std::min(zoom * 2, max_panel_zoom) : std::max(zoom * 0.5f, min_panel_zoom));
            return;
        }
        case Kind::Reset:
            set_minimap_zoom(1);
            view.pan_x = view.pan_y = 0;
            view.floor_offset = 0;
            // Without a world this stays empty, which is what follow_player compares against then.
            view.last_player.reset();
            if (const auto& game = core.game; game && game->world) view.last_player = game->world->centre;
            return;
        case Kind::ToggleFullMap: return toggle_fullmap();
    }
}

}  // namespace vandel::app::minimap
