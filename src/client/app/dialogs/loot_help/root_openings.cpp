// How the loot help window opens: the loot panel's help button. UI thread only.

#include "client/app/core.hpp"
#include "client/app/dialogs/loot_help/loot_help_feature.hpp"
#include "client/app/dialogs/loot_help/loot_help_msg.hpp"

namespace vandel::app::dialogs::loot_help {

void LootHelpFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"loot_help", "", false,
                     [this] {
                         if (!window_open()) core.features.apply(ui_bridge::UiMsg{LootHelpMsg{LootHelpMsg::Kind::Toggle}});
                     }});
}

}  // namespace vandel::app::dialogs::loot_help
