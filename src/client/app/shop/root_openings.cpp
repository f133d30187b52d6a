// How the merchant's window opens: the server's shop of a merchant who sells short swords for 35 gold and buys
// them for 12, with the player's swords, money and capacity, on the Buy and the Sell tab. UI thread only.

#include "client/app/core.hpp"
#include "client/app/shop/shop_feature.hpp"
#include "client/app/shop/shop_msg.hpp"
#include "client/app/shop/shop_window.hpp"
#include "game/game_state.hpp"

namespace vandel::app::shop {

void ShopFeature::window_roots(std::vector<RootOpening>& roots) {
    const auto open_on = [this](std::uint8_t tab) {
        core.change_ui_game([](kemu::game::GameState& s) {
            s.trade.edit().shop.emplace();
            s.trade.edit().shop->items = {{2900, 0, "short sword", 3500, 35, 12}};
            s.trade.edit().shop_goods = kemu::game::ShopGoods{{{2900, 2}}, 123456};
            s.stats.emplace();
            s.stats->capacity = 47000;
        });
        if (tab != 0) {
            ShopMsg msg;
            msg.kind = ShopMsg::Kind::SelectShopTab;
            msg.arg = tab;
            core.features.apply(ui_bridge::UiMsg{msg});
        }
    };
    roots.push_back({std::string(root_name), "buy", false, [open_on] { open_on(0); }});
    roots.push_back({std::string(root_name), "sell", false, [open_on] { open_on(1); }});
}

}  // namespace vandel::app::shop
