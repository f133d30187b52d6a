// How the map-mark dialog opens: the minimap's "Create Mark" on a square, as its context action does. UI thread
// only.

#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/ui_bridge/roots.hpp"

namespace vandel::app::dialogs::map_mark {

void MapMarkFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({std::string(ui_bridge::roots::map_mark), "", false,
                     [this] { dialog = MarkDialog{"", {100, 100, 7}, 0}; }});
}

}  // namespace vandel::app::dialogs::map_mark
