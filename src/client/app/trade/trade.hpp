#pragma once
// The player trade's client side: the memo of the trade window and the two scroll offsets, the window's key
// from the game state's trade sides, and the command each of the window's messages asks for. A trade is
// started elsewhere (the "Trade with" crosshair); the window shows it from the server's first own offer
// until the trade ends. UI thread only.

#include <cstdint>
#include <optional>

#include "client/app/trade/trade_msg.hpp"
#include "client/app/trade/trade_window.hpp"
#include "client/net/command.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::app::trade {

struct TradeUi {
    // What the open window was built from; none while no window is open.
    std::optional<TradeKey> memo;
    float own_scroll = 0;
    float counter_scroll = 0;
    // The offers as they stood when the player's Accept was sent: Accept goes once for what the window shows, and
    // again only once either offer changed.
    std::optional<TradeKey> accepted;
    // The trade ended with the connection it ran on: what the game state still holds of it is shown no more,
    // until a world update of the next connection brings the trade as that connection knows it.
    bool ended_with_connection = false;

    // A trade runs while the game state holds the player's own offer.
    static bool running(const kemu::game::GameState* game);
    // The window's key in the game world during a trade; none otherwise.
    static std::optional<TradeKey> key_for(const kemu::game::GameState* game,
                                                           const kemu::dat::Things* things, bool in_game);
    float scroll(std::uint8_t side) const { return side == 0 ? own_scroll : counter_scroll; }
    // Without a trade both offsets go back to 0; otherwise each stays within its side's grid.
    void clamp_scrolls(const kemu::game::GameState* game, bool trade_shown);
    // The command a message of the window asks for (accept only once the partner offered, and once per pair of
    // offers); a wheel turn scrolls its side. Nothing without a trade.
    std::optional<net::NetCommand> apply(const kemu::game::GameState* game, const TradeMsg& msg);
};

}  // namespace vandel::app::trade
