#pragma once
// The dialogs as features of the application, one each, since they stand at different places in the order.

#include <memory>

#include "client/app/feature.hpp"

namespace vandel::app::dialogs {

std::unique_ptr<Feature> make_move_dialog_feature(ClientApp& app);
std::unique_ptr<Feature> make_text_windows_feature(ClientApp& app);
std::unique_ptr<Feature> make_map_mark_feature(ClientApp& app);
std::unique_ptr<Feature> make_modal_dialog_feature(ClientApp& app);
std::unique_ptr<Feature> make_undo_feature(ClientApp& app);
std::unique_ptr<Feature> make_loot_help_feature(ClientApp& app);

}  // namespace vandel::app::dialogs
