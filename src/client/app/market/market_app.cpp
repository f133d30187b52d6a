// The market in the client: its window's messages and its keys reach the market's state here, its commands
// go to the network thread, and leaving drops the market at once. UI thread only.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/walk/walk.hpp"
#include "game/game_state.hpp"

namespace vandel {

namespace {

using input::TakerResult;

// A refusal of the market stands on the status line in red.

app::market::Outlet market_outlet(ClientApp& app) {
    return {[&app](net::NetCommand command) {
                if (app.send_game_command(std::move(command))) return true;
                app.status_message(app::walk::not_sent_text);
                return false;
            },
            [&app](std::string_view refusal) { app.status_message(refusal, chat::StatusTone::Refusal); }};
}

}  // namespace

void ClientApp::apply_market_msg(const ui_host::MarketMsg& msg) {
    if (!game || !game->trade->market) return;
    if (market.apply(msg, *game->trade->market, market_outlet(*this)) == app::market::After::Leave) leave_market();
}

void ClientApp::leave_market() {
    // Told to the server when it can be; the market goes from the copy at once, without waiting for its answer.
    send_game_command(net::cmd::MarketLeave{});
    change_ui_game([](kemu::game::GameState& state) { state.trade.edit().market.reset(); });
    market.seen = false;
    spdlog::info("market: left");
}

TakerResult ClientApp::market_keys(const kemu::platform::InputEvent& event) {
    // Only a market whose window is up takes keys.
    if (!game || !game->trade->market || !market.window_key) return TakerResult::NotTaken;
    switch (market.key(event)) {
        case app::market::KeyOutcome::NotTaken: return TakerResult::NotTaken;
        case app::market::KeyOutcome::Taken: return TakerResult::Taken;
        case app::market::KeyOutcome::Leave: leave_market(); return TakerResult::Taken;
    }
    return TakerResult::Taken;
}

}  // namespace vandel
