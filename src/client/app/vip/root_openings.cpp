// How the VIP panel and dialogs open: the panel with the server's list of an online and an offline VIP, the
// list's add button, the add dialog back with the server's refusal under its field, and "Edit" on a listed VIP.
// UI thread only.

#include "client/app/core.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/vip/vip_msg.hpp"
#include "client/ui_bridge/roots.hpp"
#include "game/game_state.hpp"

namespace vandel::app::vip {

void VipFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"hud/vip", "", false, [this] {
                         core.change_ui_game([](kemu::game::GameState& s) {
                             s.social.edit().vip = {{"Marcus Aurelianus", 0x10000007, 1}, {"Brisa", 0x10000008, 0}};
                         });
                     }});
    const std::string add(ui_bridge::roots::vip_add);
    roots.push_back({add, "", false, [this] { core.features.apply(ui_bridge::UiMsg{OpenVipAdd{}}); }});
    roots.push_back({add, "refused", false, [this] {
                         open_add();
                         add_dialog->name = "Marcus Aurelianus";
                         add_dialog->error = "This player is already in your list.";
                     }});
    roots.push_back({std::string(ui_bridge::roots::vip_edit), "", false, [this] {
                         core.change_ui_game([](kemu::game::GameState& s) {
                             s.social.edit().vip.push_back({"Marcus Aurelianus", 0x10000007, 1});
                         });
                         open_edit(0x10000007);
                     }});
}

}  // namespace vandel::app::vip
