// How the outfit window opens: the server's outfit window, with a look of each kind to choose from. UI thread
// only.

#include "client/app/outfit/outfit_feature.hpp"
#include "client/ui_bridge/roots.hpp"
#include "game/game_state.hpp"

namespace vandel::app::outfit {

void OutfitFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({std::string(ui_bridge::roots::outfit), "", false, [this] {
                         kemu::game::OutfitWindow window;
                         window.current.look_type = 128;
                         window.outfits = {{128, "Citizen", 3}, {136, "Hunter", 1}};
                         window.lists[0] = {{368, "Widebelly"}};
                         show(window);
                     }});
}

}  // namespace vandel::app::outfit
