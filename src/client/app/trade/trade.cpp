/*
 * Turns the game state's trade sides into the key the trade window is built from, and the window's
 * messages into network commands. A scroll message changes an offset kept here and yields no
 * command. Messages count while the player's own offer exists, and the accepted key is compared
 * with the memo to hold back a repeated Accept.
 */
#include "client/app/trade/trade.hpp"

#include "game/game_state.hpp"

namespace vandel::app::trade {

using Kind = TradeMsg::Kind;

namespace {

std::size_t items_of(const std::optional<kemu::game::TradeSide>& side) { return side ? side->items.size() : 0; }

}  // namespace

bool TradeUi::running(const kemu::game::GameState* game) { return game && game->trade->own_trade; }

std::optional<trade::TradeKey> TradeUi::key_for(const kemu::game::GameState* game, const kemu::dat::Things* things,
                                             bool in_game) {
    if (!in_game || !running(game)) return std::nullopt;
    trade::TradeKey key{trade::trade_side_key(*game->trade->own_trade, things), std::nullopt};
    if (const auto& counter = game->trade->counter_trade) key.counter = trade::trade_side_key(*counter, things);
    return key;
}

// A true `trade_shown` must mean that `game` holds the own offer, since `game` is then
// dereferenced unchecked; a key from `key_for` guarantees that.
void TradeUi::clamp_scrolls(const kemu::game::GameState* game, bool trade_shown) {
    if (!trade_shown) {
        own_scroll = counter_scroll = 0;
        accepted.reset();
        return;
    }
    // Zero notches move nothing but still clamp, so an offset left too large by a shrunken offer
    // comes back into range.
    own_scroll = trade::trade_wheel_scroll(own_scroll, 0, items_of(game->trade->own_trade));
    counter_scroll = trade::trade_wheel_scroll(counter_scroll, 0, items_of(game->trade->counter_trade));
}

std::optional<net::NetCommand> TradeUi::apply(const kemu::game::GameState* game, const app::trade::TradeMsg& msg) {
    if (!running(game)) return std::nullopt;
    switch (msg.kind) {
        case Kind::AcceptTrade:
            // Testing `accepted` first matters: two empty optionals compare equal, which would
            // block an Accept that was never sent.
            if (!game->trade->counter_trade || (accepted && accepted == memo)) return std::nullopt;
            return net::cmd::AcceptTrade{};
        case Kind::RejectTrade: return net::cmd::RejectTrade{};
        case Kind::InspectTradeItem: return net::cmd::InspectTrade{static_cast<std::uint8_t>(msg.partner ? 1 : 0), msg.arg};
        case Kind::ScrollTrade:
            if (msg.partner) {
                counter_scroll = trade::trade_wheel_scroll(counter_scroll, msg.number, items_of(game->trade->counter_trade));
            } else {
                own_scroll = trade::trade_wheel_scroll(own_scroll, msg.number, items_of(game->trade->own_trade));
            }
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vandel::app::trade
