// The merchant shop's client side: the state a shop's opening resets, the amount rule, the search, and the
// trade and close commands.

#include <algorithm>

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/net/command.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/item_types.hpp"

namespace vandel {

namespace ws = windows::shop;

namespace {

// The selected row of the open shop, listed or not.
const kemu::game::ShopItem* selected_item(const ClientApp& app) {
    if (!app.shop_present() || !app.shop_selected) return nullptr;
    return app.game->trade->shop->row(app.shop_selected->first, app.shop_selected->second);
}

}  // namespace

bool ClientApp::shop_present() const { return game && game->trade->shop; }

void ClientApp::sync_shop_root(bool /*inert: the window's, which comes with it*/) {
    const bool present = shop_present();
    if (present && !shop_was_open) {
        // A shop has just opened: Buy mode, unless it sells nothing.
        shop_scroll = 0;
        shop_selected.reset();
        shop_with_backpack = false;
        shop_amount = 1;
        const auto& items = game->trade->shop->items;
        const bool sells = std::ranges::any_of(items, [](const auto& i) { return ws::shop_rows(i, ws::ShopMode::Buy); });
        shop_mode = sells ? ws::ShopMode::Buy : ws::ShopMode::Sell;
        shop_search.clear();
        shop_search_field.caret = 0;
        shop_search_field.anchor.reset();
        shop_search_focused = false;
        spdlog::info("shop: opened rows={} mode={}", items.size(), sells ? "buy" : "sell");
    }
    if (!present && shop_was_open) spdlog::info("shop: closed");
    shop_was_open = present;
    if (!present) shop_search_focused = false;
}

void ClientApp::shop_close() {
    (void)send_game_command(net::cmd::CloseShop{});
    if (game && (game->trade->shop || game->trade->shop_goods)) {
        change_ui_game([](kemu::game::GameState& state) {
            state.trade.edit().shop.reset();
            state.trade.edit().shop_goods.reset();
        });
    }
    shop_scroll = 0;
    shop_selected.reset();
    shop_mode = ws::ShopMode::Buy;
    shop_with_backpack = false;
    shop_amount = 1;
    shop_search_focused = false;
}

std::uint8_t ClientApp::shop_max_amount() const {
    const auto* item = selected_item(*this);
    if (!item) return 0;
    const bool stackable = things && kemu::game::item_has_flag(*things, item->item_id, kemu::dat::flag::stackable);
    const auto& stats = game->stats;
    return ws::shop_max_amount_with(*game->trade->shop, *item, shop_mode, game->trade->shop_goods, stats.has_value(),
                                    stats ? std::uint64_t{stats->capacity} * 100 : 0, shop_with_backpack, stackable);
}

void ClientApp::shop_bump_amount(std::int16_t delta) {
    const int bumped = std::clamp(int{shop_amount} + delta, 1, 255);
    shop_amount = ws::clamped_amount(static_cast<std::uint8_t>(bumped), shop_max_amount());
}

void ClientApp::shop_drop_hidden_selection() {
    if (!shop_present()) return;
    const auto rows = ws::shop_filtered_rows(*game->trade->shop, shop_mode, game->trade->shop_goods, shop_show_all, shop_search);
    const bool shown = shop_selected && std::ranges::any_of(rows, [&](const kemu::game::ShopItem* row) {
                           return row->item_id == shop_selected->first && row->sub_type == shop_selected->second;
                       });
    if (shown) return;
    shop_selected.reset();
    shop_amount = 1;
}

kemu::ui::widgets::field::cursor::KeyOutcome ClientApp::shop_search_key(kemu::platform::Key key,
                                                                        kemu::platform::Modifiers modifiers,
                                                                        std::optional<std::string> paste) {
    const std::string before = shop_search;
    auto outcome = shop_search_field.handle_key(shop_search, key, modifiers, paste);
    if (shop_search != before) {
        shop_scroll = 0;
        shop_drop_hidden_selection();
    }
    return outcome;
}

void ClientApp::shop_send_trade() {
    const auto* item = selected_item(*this);
    const std::uint8_t most = shop_max_amount();
    if (!item || most == 0) return;
    const std::uint8_t amount = shop_amount == 0 ? 1 : std::min(shop_amount, most);
    if (shop_mode == ws::ShopMode::Sell) {
        (void)send_game_command(net::cmd::SellItem{item->item_id, item->sub_type, amount, 1});
    } else {
        const std::uint8_t in_backpack = shop_with_backpack ? 1 : 0;
        (void)send_game_command(net::cmd::BuyItem{item->item_id, item->sub_type, amount, 0, in_backpack});
    }
}

}  // namespace vandel
