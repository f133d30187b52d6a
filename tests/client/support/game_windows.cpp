/*
 * Builds a table of named openers, each a closure that puts one window, or one view of it, on a
 * `ClientApp` handed in later. Building the table opens nothing: an entry acts only when the
 * caller runs its `open`. Most openers write straight into the state of the feature that owns the
 * window. The shop, the player trade and the market instead follow the game state, so their
 * openers go through `show_state`, which replaces `app.game` as a whole. The server's question
 * stands outside the table and has a function of its own.
 */
#include "client/support/game_windows.hpp"

#include "client/app/chat/chat_feature.hpp"
#include "client/app/cyclopedia/cyclopedia_feature.hpp"
#include "client/app/dialogs/map_mark/map_mark_feature.hpp"
#include "client/app/dialogs/modal_dialog/modal_dialog_feature.hpp"
#include "client/app/dialogs/move_dialog/move_dialog_feature.hpp"
#include "client/app/dialogs/text_windows/text_windows_feature.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/app/options/options_feature.hpp"
#include "client/app/options/setting_rows.hpp"
#include "client/app/outfit/outfit_feature.hpp"
#include "client/app/reports/reports_feature.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/vip/vip_msg.hpp"
#include "game/game_state.hpp"

namespace vandel::testing {

namespace {

// The game state the server's last update made: the windows it opens (a shop, a trade) follow it.
void show_state(ClientApp& app, const std::function<void(kemu::game::GameState&)>& fill) {
    // Starts from an empty state, so whatever an earlier opener left in `app.game` is dropped:
    // opening a shop after a trade leaves only the shop. It is filled completely before the
    // application gets it.
    auto state = std::make_shared<kemu::game::GameState>();
    fill(*state);
    app.game = std::move(state);
}

// A merchant selling `buy` for 35 gold and buying `sell` for 12, with the player's goods, money and capacity.
void show_shop(ClientApp& app, bool sells) {
    // With `sells` false the price of 35 becomes 0 while the 12 stays, which leaves the entry only
    // the price the merchant pays.
    show_state(app, [&](kemu::game::GameState& s) {
        // The shop has to be emplaced first, because the next line reaches through it to set the
        // items.
        s.trade.edit().shop.emplace();
        s.trade.edit().shop->items = {{2900, 0, "short sword", 3500, sells ? 35u : 0u, 12}};
        // The goods carry the same id as the shop's item, 2900, so the player owns two of what the
        // merchant trades.
        s.trade.edit().shop_goods = kemu::game::ShopGoods{{{2900, 2}}, 123456};
        s.stats.emplace();
        s.stats->capacity = 47000;
    });
}

// The market open on a browsed item with an offer on each side of its book and one of the player's own.
void show_market(ClientApp& app) {
    show_state(app, [](kemu::game::GameState& s) {
        // `m` refers into the state being filled, so the writes below need no further `edit()`.
        auto& m = s.trade.edit().market.emplace();
        m.balance = 1234567;
        m.active_offers = 2;
        m.browsed_item = 2900;
        kemu::game::MarketOffer sell;
        // Fits an unsigned 32-bit number (up to 4,294,967,295) but not a signed one, hence the
        // suffix.
        sell.time = 4'000'000'000u;
        sell.counter = 1;
        sell.player = "Marcus Aurelianus";
        sell.amount = 25;
        sell.price = 3500;
        sell.item_id = 2900;
        // The copy keeps the time, player and item, and only the counter, amount and price differ.
        // The large figures test the width of the columns: 1999 times 123456789 is
        // 246,790,121,211, twelve digits.
        auto buy = sell;
        buy.counter = 2;
        buy.amount = 1999;
        buy.price = 123456789;
        m.sell_offers = {sell};
        m.buy_offers = {buy};
        // The same offer as in the book, counter 1 included, so it shows up both among the sell
        // offers and among the player's own.
        m.own_sell_offers = {sell};
    });
}

}  // namespace

// Returns a new list on each call, so a caller may change or reorder its copy. The third value of
// an entry is `whole_texts`; entries that omit it keep the default, false.
std::vector<OpenedWindow> game_windows() {
    std::vector<OpenedWindow> all = {
        {"vip add", [](ClientApp& a) { a.apply_ui_message(ui_host::UiMsg{app::vip::OpenVipAdd{}}); }},
        {"ignore list", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().ignore_window.emplace(); }},
        {"map mark", [](ClientApp& a) { a.feature<app::dialogs::map_mark::MapMarkFeature>().dialog.emplace(); }},
        {"outfit", [](ClientApp& a) { a.feature<app::outfit::OutfitFeature>().dialog.emplace(); }},
        {"channel picker", [](ClientApp& a) { a.feature<app::chat::ChatFeature>().channel_picker.open = true; }, true},
        {"rule report",
         [](ClientApp& a) { a.feature<app::reports::ReportsFeature>().state.rule_violation.open = true; }},
        {"bug report", [](ClientApp& a) { a.feature<app::reports::ReportsFeature>().state.bug.open = true; }},
        {"move dialog",
         [](ClientApp& a) {
             // Only the phase is set; the dialog's other fields stay as the application has them.
             a.feature<app::dialogs::move_dialog::MoveDialogFeature>().dialog.phase = app::dialogs::move_dialog::MoveDialogState::Phase::Shown;
         }},
        {"text window", [](ClientApp& a) { a.feature<app::dialogs::text_windows::TextWindowsFeature>().queue.active.emplace(); }},
        {"shop buying", [](ClientApp& a) { show_shop(a, true); }, true},
        {"shop selling", [](ClientApp& a) { show_shop(a, false); }, true},
        {"player trade",
         [](ClientApp& a) {
             // Both sides go into one call, since a second `show_state` would replace the state
             // that held the first side.
             show_state(a, [](kemu::game::GameState& s) {
                 s.trade.edit().own_trade = kemu::game::TradeSide{"Brisa", {{2900, 1}, {2136, 20}}};
                 s.trade.edit().counter_trade = kemu::game::TradeSide{"Marcus Aurelianus", {{2874, 1}}};
             });
         },
         true},
    };
    // The market on each of its views and detail tabs, with an offer of each side in the book.
    for (std::uint8_t view = 0; view < 3; ++view) {
        // Only view 0 is repeated for detail tabs 0 to 2; views 1 and 2 get detail 0 alone, which
        // makes 3 + 1 + 1 = 5 entries.
        for (std::uint8_t detail = 0; detail < (view == 0 ? 3 : 1); ++detail) {
            // The loop variables are captured by value, because the closure runs after the loops
            // have ended.
            all.push_back({"market view " + std::to_string(view) + " detail " + std::to_string(detail),
                           [view, detail](ClientApp& a) {
                               show_market(a);
                               a.feature<app::market::MarketFeature>().state.seen = true;
                               a.feature<app::market::MarketFeature>().state.ui.view = view;
                               a.feature<app::market::MarketFeature>().state.ui.detail_tab = detail;
                               // An offer as large as the fields take: its total runs to nineteen digits.
                               a.feature<app::market::MarketFeature>().state.ui.price_text = "999999999999";
                               a.feature<app::market::MarketFeature>().state.ui.amount_text = "9999";
                           },
                           true});
        }
    }
    // Runs up to the store's own `tab_count`, so a tab added there gets an entry without a change
    // here.
    for (std::uint8_t tab = 0; tab < app::store::tab_count; ++tab) {
        all.push_back({"store tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.feature<app::store::StoreFeature>().window.open = true;
                           a.feature<app::store::StoreFeature>().window.tab = static_cast<app::store::StoreTab>(tab);
                       },
                       true});
    }
    // The confirmation of an entry delivered to the inbox, with the balance before and after.
    all.push_back({"store confirmation", [](ClientApp& a) {
                       a.feature<app::store::StoreFeature>().window.open = true;
                       // With 1250 coins and a price of 750, the balance afterwards is 500.
                       a.feature<app::store::StoreFeature>().window.coins = 1250;
                       app::store::StoreOffer offer;
                       offer.id = 11;
                       // Description and group get the same text, while the variant differs from
                       // both.
                       offer.description = offer.group = "Magic Long Sword";
                       offer.variant = "Two-handed";
                       offer.points = 750;
                       offer.inbox = true;
                       a.feature<app::store::StoreFeature>().window.confirm = offer;
                   }});
    for (std::uint8_t tab = 0; tab < app::cyclopedia::tab_count; ++tab) {
        all.push_back({"cyclopedia tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.feature<app::cyclopedia::CyclopediaFeature>().ui.open = true;
                           a.feature<app::cyclopedia::CyclopediaFeature>().ui.tab =
                               static_cast<app::cyclopedia::CyclopediaTab>(tab);
                       }});
    }
    for (std::uint8_t tab = 0; tab < app::options::kTabs; ++tab) {
        all.push_back({"options tab " + std::to_string(tab), [tab](ClientApp& a) {
                           a.feature<app::options::OptionsFeature>().window.open = true;
                           // The Options window keeps its tab as a plain index, so no cast to an
                           // enumeration is needed, unlike the store and the cyclopedia.
                           a.feature<app::options::OptionsFeature>().window.tab = tab;
                       }});
    }
    return all;
}

void open_server_question(ClientApp& app) {
    kemu::game::ModalDialog question;
    question.dialog_id = 4;
    question.buttons = {{1, "Ok"}, {2, "No"}};
    // Enter and Escape name buttons by the ids given above, so these numbers must change together
    // with the list.
    question.enter_button = 1;
    question.escape_button = 2;
    app.feature<app::dialogs::modal_dialog::ModalDialogFeature>().open(question);
}

}  // namespace vandel::testing
