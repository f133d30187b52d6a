/*
 * Sorts events by type while a market is held: text first, then the wheel, then keys, and what is
 * left goes on to the next taker.
 */
#include "client/app/input/market_keys.hpp"

#include <variant>

#include "client/app/client_app.hpp"
#include "game/game_state.hpp"

namespace vandel::app::input {

using vandel::input::TakerResult;
namespace in = kemu::platform::input;

TakerResult market_keys(ClientApp& app, const kemu::platform::InputEvent& event) {
    if (!app.game || !app.game->trade->market) return TakerResult::NotTaken;
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        return typed->c >= U'0' && typed->c <= U'9' ? TakerResult::Taken : TakerResult::NotTaken;
    }
    if (std::holds_alternative<in::MouseWheel>(event)) return TakerResult::Taken;
    const auto* key = std::get_if<in::Key>(&event);
    if (!key) return TakerResult::NotTaken;
    // Only the press sends, so one Escape does not leave twice; its release, and Escape without a
    // connection, are still taken.
    if (key->pressed && key->code == kemu::platform::Key::Escape && app.net) app.net->send(net::cmd::MarketLeave{});
    return TakerResult::Taken;
}

}  // namespace vandel::app::input
