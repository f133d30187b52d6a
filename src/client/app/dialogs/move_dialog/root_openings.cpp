// How the move dialog opens: a stack of 100 coins dropped from the map onto another square. UI thread only.

#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/input/item_drop.hpp"
#include "client/ui_bridge/roots.hpp"

namespace vandel::app::dialogs::move_dialog {

void MoveDialogFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({std::string(ui_bridge::roots::move), "", false, [this] {
                         ::vandel::app::input::AskAmount ask;
                         ask.from = {100, 100, 7};
                         ask.to = {101, 100, 7};
                         ask.item = 2148;
                         ask.count = 100;
                         open(ask);
                     }});
}

}  // namespace vandel::app::dialogs::move_dialog
