// The application's features in their one order. Every loop of the core follows it, so the order is
// behaviour:
// - the hotkeys' captures take a key before the market's focused field does;
// - the Options window's root opens before the item selector's, which is built differently over it;
// - the band paints the market, the cyclopedia, the store, the full map and the outfit window in this order,
//   each over the ones before;
// - a world update's cyclopedia results are merged before the console reads the update (the hook's stage).
// The window roots follow the state in an order of their own (below): the order in which two windows that open
// together are stacked, the later over the earlier.
// The keys of open windows and dialogs follow an order of their own (below), which is the priority between
// windows open together: it decides what Escape closes first.
// A new feature is a line here, its entries base in the record's list where the record has names for it, and a
// folder of its own: its messages, keys and world updates reach it through the host, and everything else calls
// its feature type, its one face.

#include "client/app/client_app.hpp"
#include "client/app/battle/battle_feature.hpp"
#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/chat/chat_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/loot_help_feature.hpp"
#include "client/app/dialogs/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows_feature.hpp"
#include "client/app/dialogs/undo_feature.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/hud_frame_feature.hpp"
#include "client/app/input/ctrl_shortcuts.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/panels/panels_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/session/session_features.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/app/vip/vip_feature.hpp"
#include "client/app/walk/walk_feature.hpp"

namespace vandel::app {

void declare_features(ClientApp& app) {
    auto& host = app.features;
    host.add(std::make_unique<hotkeys::HotkeysFeature>(app));
    auto& options = host.add(std::make_unique<options::OptionsFeature>(app));
    auto& move_dialog = host.add(std::make_unique<dialogs::MoveDialogFeature>(app));
    auto& text_windows = host.add(std::make_unique<dialogs::TextWindowsFeature>(app));
    auto& vip = host.add(std::make_unique<vip::VipFeature>(app));
    auto& map_mark = host.add(std::make_unique<dialogs::MapMarkFeature>(app));
    auto& item_selector = host.add(std::make_unique<item_selector::ItemSelectorFeature>(app));
    auto& market = host.add(std::make_unique<market::MarketFeature>(app));
    auto& shop = host.add(std::make_unique<shop::ShopFeature>(app));
    auto& trade = host.add(std::make_unique<trade::TradeFeature>(app));
    auto& quests = host.add(std::make_unique<quests::QuestsFeature>(app));
    auto& reports = host.add(std::make_unique<reports::ReportsFeature>(app));
    auto& cyclopedia = host.add(std::make_unique<cyclopedia::CyclopediaFeature>(app));
    auto& store = host.add(std::make_unique<store::StoreFeature>(app));
    auto& minimap = host.add(std::make_unique<minimap::MinimapFeature>(app));
    auto& outfit = host.add(std::make_unique<outfit::OutfitFeature>(app));
    auto& modal_dialog = host.add(std::make_unique<dialogs::ModalDialogFeature>(app));
    auto& undo = host.add(std::make_unique<dialogs::UndoFeature>(app));
    auto& context_menus = host.add(std::make_unique<context_menu::ContextMenuFeature>(app));
    auto& map_pick = host.add(std::make_unique<map_pick::MapPickFeature>(app));
    auto& chat = host.add(std::make_unique<chat::ChatFeature>(app));
    host.add(session::make_death_feature(app));
    host.add(session::make_quit_feature(app));
    host.add(session::make_reconnect_feature(app));
    host.add(std::make_unique<dialogs::LootHelpFeature>(app));
    host.add(std::make_unique<hud_frame::HudFrameFeature>(app));
    host.add(std::make_unique<battle::BattleFeature>(app));
    host.add(std::make_unique<party::PartyFeature>(app));
    host.add(std::make_unique<containers::ContainersFeature>(app));
    host.add(std::make_unique<walk::WalkFeature>(app));
    host.add(std::make_unique<panels::PanelsFeature>(app));
    host.add(std::make_unique<login::LoginFeature>(app));
    host.add(std::make_unique<charlist::CharListFeature>(app));
    host.add(std::make_unique<update_gate::UpdateGateFeature>(app));
    host.add(std::make_unique<dock::DockFeature>(app));

    // The window roots' order, at every frame and before each input event: the Options window, the outfit
    // window, the store, the market, the shop and the trade, the move dialog, the text windows, the cyclopedia,
    // the item selector, the VIP dialogs, the map-mark dialog, the channel picker with the Ignore List, the full
    // map, the quest windows, the report composers, the server's dialog, the undo banner, the context menu and
    // the crosshair. The cyclopedia's place among the windows shows nowhere: its root is modal, and a modal root
    // stands above the windows whichever opens first.
    host.order_root_syncs({&options, &outfit, &store, &market, &shop, &trade,
                           &move_dialog, &text_windows, &cyclopedia, &item_selector,
                           &vip, &map_mark, &chat, &minimap, &quests, &reports,
                           &modal_dialog, &undo, &context_menus, &map_pick});
}

void declare_modal_keys(KeySteps& keys) {
    keys.step("action key capture", &hotkeys::HotkeysFeature::action_key_capture_input);
    keys.step("hotkey add capture", &hotkeys::HotkeysFeature::hotkey_add_capture_keys);
    keys.step("select-object pick", &hotkeys::HotkeysFeature::select_pick_keys);
    // While it has the focus.
    keys.step("merchant search field", &shop::ShopFeature::search_keys);
    // Unless a window stands in the way.
    keys.step("Ctrl shortcuts", &input::ctrl_shortcut_keys);
    keys.step("Options window", &options::OptionsFeature::options_keys);
    keys.step("VIP add dialog", &vip::VipFeature::add_keys);
    keys.step("ignore-list window", &chat::ChatFeature::ignore_list_keys);
    keys.step("map-mark dialog", &dialogs::MapMarkFeature::keys);
    keys.step("VIP edit dialog", &vip::VipFeature::edit_keys);
    keys.step("outfit window", &outfit::OutfitFeature::keys);
    keys.step("item picker", &item_selector::ItemSelectorFeature::keys);
    keys.step("channel picker", &chat::ChatFeature::channel_picker_keys);
    keys.step("quest log", &quests::QuestsFeature::keys);
    keys.step("full map", &minimap::MinimapFeature::fullmap_keys);
    keys.step("hotkey assign window", &hotkeys::HotkeysFeature::hotkey_assign_keys);
    keys.step("rule-violation report dialog", &reports::ReportsFeature::rule_violation_keys);
    // It keeps every key, typed character and wheel turn.
    keys.step("cyclopedia", &cyclopedia::CyclopediaFeature::keys);
    keys.step("market", &market::MarketFeature::market_keys);
    // The amount keys, Escape closing the shop and Ctrl+Enter trading.
    keys.step("merchant window", &shop::ShopFeature::amount_keys);
    // Escape refuses the trade.
    keys.step("player trade", &trade::TradeFeature::escape_keys);
    keys.step("bug-report dialog", &reports::ReportsFeature::keys);
    keys.step("move dialog", &dialogs::MoveDialogFeature::keys);
    keys.step("text window", &dialogs::TextWindowsFeature::keys);
    // Every key it does not use is swallowed.
    keys.step("server modal dialog", &dialogs::ModalDialogFeature::keys);
}

}  // namespace vandel::app
