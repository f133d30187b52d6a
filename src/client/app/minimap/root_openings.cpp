// How the minimap's roots open: the Map View panel with the character in the world, and the full map from the
// top menu. UI thread only.

#include "client/app/core.hpp"
#include "client/app/hud_frame/topmenu_msg.hpp"
#include "client/app/minimap/minimap_feature.hpp"

namespace vandel::app::minimap {

void MinimapFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"hud/mapview", "", false, [] {}});
    roots.push_back({"fullmap", "", false,
                     [this] {
                         if (!view.fullmap_open) core.features.apply(ui_bridge::UiMsg{hud_frame::TopMenuToggle{ToggleId::FullMap}});
                     }});
}

}  // namespace vandel::app::minimap
