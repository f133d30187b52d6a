// Every UI message a window of the application declares is applied by one of its features: the real client's
// host is asked about each type, and the types are checked against every declaration in the client's sources,
// so a window added with messages that nothing applies (they would change nothing, with only a debug line)
// fails here, as a type claimed twice stops the client at start.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/battle/battle_msg.hpp"
#include "client/app/charlist/charlist_msg.hpp"
#include "client/app/chat/chat_dialog_msg.hpp"
#include "client/app/containers/container_msg.hpp"
#include "client/app/context_menu/context_menu_msg.hpp"
#include "client/app/cyclopedia/cyclopedia_msg.hpp"
#include "client/app/death/death_msg.hpp"
#include "client/app/dialogs/loot_help/loot_help_msg.hpp"
#include "client/app/dialogs/map_mark/map_mark_msg.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_msg.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_msg.hpp"
#include "client/app/dialogs/text_windows/text_window_msg.hpp"
#include "client/app/dialogs/undo/undo_msg.hpp"
#include "client/app/hotkeys/action_bar_msg.hpp"
#include "client/app/hotkeys/assign_msg.hpp"
#include "client/app/hud_frame/topmenu_msg.hpp"
#include "client/app/item_selector/item_selector_msg.hpp"
#include "client/app/login/login_msg.hpp"
#include "client/app/market/market_msg.hpp"
#include "client/app/minimap/fullmap_msg.hpp"
#include "client/app/minimap/map_view_msg.hpp"
#include "client/app/options/options_msg.hpp"
#include "client/app/outfit/outfit_msg.hpp"
#include "client/app/quests/quest_log_msg.hpp"
#include "client/app/quit/quit_confirm_msg.hpp"
#include "client/app/reports/report_msg.hpp"
#include "client/app/shop/shop_msg.hpp"
#include "client/app/store/store_msg.hpp"
#include "client/app/trade/trade_msg.hpp"
#include "client/app/update_gate/update_gate_msg.hpp"
#include "client/app/vip/vip_dialog_msg.hpp"
#include "client/app/vip/vip_msg.hpp"
#include "client/chat_model/console/console_msg.hpp"
#include "client/chrome/dock_panel/panel_msg.hpp"
#include "client/dock_model/dock_msg.hpp"
#include "client/support/app_fixture.hpp"

namespace vandel {
namespace {

// Each message type of the client, by the name it declares, and whether the host hands it to a feature.
struct Route {
    std::string name;
    bool applied = false;
};

template <ui_bridge::Message... M>
std::vector<Route> routes_of(const app::FeatureHost& host) {
    return {Route{M::ui_message.name, host.template applies<M>()}...};
}

std::vector<Route> client_routes(const app::FeatureHost& host) {
    return routes_of<app::charlist::CharListMsg, app::chat::ChannelPickerMsg, app::chat::IgnoreListMsg,
                     app::containers::ContainerMsg, app::dialogs::loot_help::LootHelpMsg, app::dialogs::map_mark::MapMarkMsg,
                     app::dialogs::modal_dialog::ModalDialogMsg, app::dialogs::move_dialog::MoveDialogMsg, app::dialogs::text_windows::TextWindowMsg,
                     app::dialogs::undo::UndoMsg, app::hotkeys::AssignMsg, app::item_selector::ItemSelectorMsg,
                     app::login::LoginMsg, app::login::CancelReconnect, app::options::OptionsMsg,
                     app::quests::QuestLogMsg, app::reports::ReportMsg, app::store::StoreMsg,
                     app::update_gate::UpdateGateMsg, app::vip::VipAddMsg, app::vip::VipEditMsg,
                     chat_model::console::ConsoleMsg, dock_model::DockMsg, app::battle::BattleMsg, chrome::dock_panel::PanelMsg,
                     app::hotkeys::ActionBarMsg, app::minimap::FullMapMsg, app::minimap::MapViewMsg,
                     app::hud_frame::TopMenuToggle, app::options::ToggleOptions, app::vip::OpenVipAdd,
                     app::context_menu::ContextMenuMsg, app::cyclopedia::CyclopediaMsg, app::death::DeathMsg,
                     app::market::MarketMsg, app::outfit::OutfitMsg, app::quit::QuitConfirmMsg,
                     app::shop::ShopMsg, app::trade::TradeMsg>(host);
}

// The name of every UI message type declared in the client's sources: the text in quotes after each
// "MsgKind ui_message{".
std::vector<std::string> declared_names() {
    namespace fs = std::filesystem;
    constexpr std::string_view declaration = "MsgKind ui_message{";
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VANDEL_SOURCE_DIR) / "src" / "client")) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".hpp" && extension != ".cpp")) continue;
        std::ostringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        const std::string source = text.str();
        for (auto at = source.find(declaration); at != std::string::npos; at = source.find(declaration, at + 1)) {
            const auto open = source.find('"', at);
            const auto close = open == std::string::npos ? open : source.find('"', open + 1);
            const auto end = source.find('}', at);
            if (close == std::string::npos || close > end) {
                ADD_FAILURE() << "a declaration without its name in " << entry.path();
                continue;
            }
            names.push_back(source.substr(open + 1, close - open - 1));
        }
    }
    std::ranges::sort(names);
    return names;
}

class AppMessageRoutes : public testing::AppFixture {};

TEST_F(AppMessageRoutes, EveryMessageAWindowDeclaresIsAppliedByAFeature) {
    make_app();
    const auto routes = client_routes(app->features);
    for (const auto& route : routes) EXPECT_TRUE(route.applied) << "no feature applies the UI message " << route.name;

    // The types asked about are every one the client declares, each once: a new window's messages are asked
    // about here too.
    std::vector<std::string> asked;
    for (const auto& route : routes) asked.push_back(route.name);
    std::ranges::sort(asked);
    const auto declared = declared_names();
    ASSERT_FALSE(declared.empty()) << "no declaration found under " << VANDEL_SOURCE_DIR;
    std::vector<std::string> unasked, undeclared;
    std::ranges::set_difference(declared, asked, std::back_inserter(unasked));
    std::ranges::set_difference(asked, declared, std::back_inserter(undeclared));
    EXPECT_TRUE(unasked.empty()) << "declared but not in the list above: " << ::testing::PrintToString(unasked);
    EXPECT_TRUE(undeclared.empty()) << "in the list above but declared nowhere: " << ::testing::PrintToString(undeclared);
    EXPECT_EQ(std::ranges::adjacent_find(declared), declared.end()) << "two message types declare one name";
}

}  // namespace
}  // namespace vandel
