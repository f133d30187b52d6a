// How a container window opens: the server opens the backpack the character wears, and a bag inside it whose
// items fill more than one page. UI thread only.

#include "client/app/containers/containers_feature.hpp"
#include "client/app/core.hpp"
#include "game/game_state.hpp"

namespace vandel::app::containers {

void ContainersFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto open = [this](kemu::game::ContainerState container) {
        return [this, container] {
            core.change_ui_game([&](kemu::game::GameState& s) { s.windows.edit().containers = {container}; });
            sync_container_panels();
        };
    };
    kemu::game::ContainerState backpack;
    backpack.id = 0;
    backpack.item_id = 2854;
    backpack.name = "backpack";
    backpack.capacity = 20;
    backpack.items = {{2148, 87}, {2400, 1}, {2874, 7}, {1988, 1}};
    backpack.total = 4;
    roots.push_back({"hud/containers/0", "", false, open(backpack)});
    kemu::game::ContainerState bag = backpack;
    bag.item_id = 1987;
    bag.name = "bag";
    bag.capacity = 8;
    bag.has_parent = true;
    bag.items.assign(8, {2148, 100});
    bag.total = 30;
    roots.push_back({"hud/containers/0", "paged", false, open(bag)});
}

}  // namespace vandel::app::containers
