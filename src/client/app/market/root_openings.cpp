// How the market opens: the server's market, browsed on an item with an offer on each side of its book and one
// of the player's own, on each of its views and detail tabs, with an offer as large as the fields take typed.
// UI thread only.

#include <string>

#include "client/app/core.hpp"
#include "client/app/market/market_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::market {

void MarketFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto open_on = [this](std::uint8_t view, std::uint8_t detail) {
        core.change_ui_game([](kemu::game::GameState& s) {
            auto& m = s.trade.edit().market.emplace();
            m.balance = 1234567;
            m.active_offers = 2;
            m.browsed_item = 2900;
            kemu::game::MarketOffer sell;
            sell.time = 4'000'000'000u;
            sell.counter = 1;
            sell.player = "Marcus Aurelianus";
            sell.amount = 25;
            sell.price = 3500;
            sell.item_id = 2900;
            auto buy = sell;
            buy.counter = 2;
            buy.amount = 1999;
            buy.price = 123456789;
            m.sell_offers = {sell};
            m.buy_offers = {buy};
            m.own_sell_offers = {sell};
        });
        // As its first frame left it, on the view and tab the player picked, with the largest offer the fields
        // take: its total runs to nineteen digits.
        state.seen = true;
        state.ui.view = view;
        state.ui.detail_tab = detail;
        state.ui.price_text = "999999999999";
        state.ui.amount_text = "9999";
    };
    for (std::uint8_t view = 0; view < 3; ++view) {
        for (std::uint8_t detail = 0; detail < (view == 0 ? 3 : 1); ++detail) {
            roots.push_back({std::string(root_name), "view " + std::to_string(view) + " detail " + std::to_string(detail),
                             false, [open_on, view, detail] { open_on(view, detail); }});
        }
    }
}

}  // namespace vandel::app::market
