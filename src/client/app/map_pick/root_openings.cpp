// How the crosshair opens: "Use with" and "Trade with" on an item of the map. UI thread only.

#include "client/app/map_pick/crosshair_root.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"

namespace vandel::app::map_pick {

void MapPickFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto start = [this](CrosshairKind kind) {
        return [this, kind] {
            core.pointer = {420, 300};
            start_crosshair({100, 100, 7}, 1, 2874, kind);
        };
    };
    roots.push_back({std::string(root_name), "use with", false, start(CrosshairKind::UseWith)});
    roots.push_back({std::string(root_name), "trade with", false, start(CrosshairKind::TradeWith)});
}

}  // namespace vandel::app::map_pick
