// The application's features in their one order. Every loop of the core follows it, so the order is
// behaviour:
// - the hotkeys' captures take a key before the market's focused field does;
// - the Options window's root opens before the item selector's, which is built differently over it;
// - the band paints the market, the cyclopedia, the store, the full map and the outfit window in this order,
//   each over the ones before;
// - a world update's cyclopedia results are merged before the console reads the update (the hook's stage).
// A new feature is one line here and a folder of its own; no core file names it.

#include "client/app/client_app.hpp"
#include "client/app/battle/battle_feature.hpp"
#include "client/app/chat/chat_windows_feature.hpp"
#include "client/app/containers/containers_feature.hpp"
#include "client/app/context_menu/context_menu_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/dialog_features.hpp"
#include "client/app/dock/dock_feature.hpp"
#include "client/app/feature.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/hud_frame/topmenu_feature.hpp"
#include "client/app/item_selector/item_selector_feature.hpp"
#include "client/app/map_pick/crosshair_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/minimap/fullmap_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/party/party_feature.hpp"
#include "client/app/quests/quests_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/session/session_features.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/vip/vip_feature.hpp"

namespace vandel::app {

void declare_features(ClientApp& app) {
    auto& host = app.features;
    app.hotkeys = &host.add(std::make_unique<hotkeys::HotkeysFeature>(app));
    host.add(options::make_options_feature(app));
    host.add(dialogs::make_move_dialog_feature(app));
    host.add(dialogs::make_text_windows_feature(app));
    app.vip = &host.add(std::make_unique<vip::VipFeature>(app));
    host.add(dialogs::make_map_mark_feature(app));
    app.item_selector = &host.add(std::make_unique<item_selector::ItemSelectorFeature>(app));
    app.market = &host.add(std::make_unique<market::MarketFeature>(app));
    app.shop = &host.add(std::make_unique<shop::ShopFeature>(app));
    app.trade = &host.add(std::make_unique<trade::TradeFeature>(app));
    app.quests = &host.add(std::make_unique<quests::QuestsFeature>(app));
    app.reports = &host.add(std::make_unique<reports::ReportsFeature>(app));
    app.cyclopedia = &host.add(std::make_unique<cyclopedia::CyclopediaFeature>(app));
    app.store = &host.add(std::make_unique<store::StoreFeature>(app));
    host.add(minimap::make_fullmap_feature(app));
    app.outfit = &host.add(std::make_unique<outfit::OutfitFeature>(app));
    host.add(dialogs::make_modal_dialog_feature(app));
    host.add(dialogs::make_undo_feature(app));
    host.add(context_menu::make_context_menu_feature(app));
    host.add(map_pick::make_crosshair_feature(app));
    host.add(chat::make_chat_windows_feature(app));
    host.add(session::make_death_feature(app));
    host.add(session::make_quit_feature(app));
    host.add(dialogs::make_loot_help_feature(app));
    host.add(hud_frame::make_topmenu_feature(app));
    app.battle = &host.add(std::make_unique<battle::BattleFeature>(app));
    app.party = &host.add(std::make_unique<party::PartyFeature>(app));
    app.containers = &host.add(std::make_unique<containers::ContainersFeature>(app));
    app.dock_feature = &host.add(std::make_unique<dock::DockFeature>(app));
}

}  // namespace vandel::app
