// How the player trade opens: the server's trade, with the player's own offer of a sword and twenty coins and
// the other player's flask. UI thread only.

#include "client/app/core.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "game/game_state.hpp"

namespace vandel::app::trade {

void TradeFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"trade", "", false, [this] {
                         core.change_ui_game([](kemu::game::GameState& s) {
                             s.trade.edit().own_trade = kemu::game::TradeSide{"Brisa", {{2900, 1}, {2136, 20}}};
                             s.trade.edit().counter_trade = kemu::game::TradeSide{"Marcus Aurelianus", {{2874, 1}}};
                         });
                     }});
}

}  // namespace vandel::app::trade
