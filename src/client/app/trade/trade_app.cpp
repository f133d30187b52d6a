// The player trade in the application: the window "trade" kept in step with the game state's trade sides,
// and the window's messages sent as trade commands. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/dialogs/keyed_root.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/app/walk/walk.hpp"
#include "game/game_state.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

constexpr std::string_view trade_root_name = "trade";

}  // namespace

void ClientApp::sync_trade_root(bool inert) {
    const auto key = app::trade::TradeUi::key_for(game.get(), things.get(), screen == Screen::InGame);
    trade.clamp_scrolls(game.get(), key.has_value());
    const bool was_open = trade.memo.has_value();
    const windows::trade::ScrollFn scroll = [](kemu::ui::AppRef app, std::uint8_t side) {
        return app.get<ClientApp>().trade.scroll(side);
    };
    const bool built = app::dialogs::sync_keyed_root(*this, trade_root_name, key, trade.memo, [&](ClientApp&, const windows::trade::TradeKey& k) {
        return windows::trade::trade_root(k, scroll);
    });
    if (!key) trade.memo.reset();
    if (built) {
        with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) {
            const auto at = [&](std::string_view part) { return app::dialogs::part_rect_text(tree, trade_root_name, part); };
            spdlog::info("trade: shown own={} counter={} own_well={} counter_well={} accept={} reject={}",
                         key->own.items.size(), key->counter ? static_cast<int>(key->counter->items.size()) : -1,
                         at("own"), at("counter"), at("accept"), at("reject"));
        });
    }
    if (was_open && !trade.memo) spdlog::info("trade: closed");
    if (trade.memo) with_ui([&](ClientApp&, kemu::ui::tree::Ui& tree) { tree.set_inert(trade_root_name, inert); });
}

bool ClientApp::trade_window_open() const { return app::trade::TradeUi::running(game.get()) && trade.memo.has_value(); }

void ClientApp::apply_trade_msg(const ui_host::TradeMsg& msg) {
    // Offline the trade stays as it was, and the player is told that nothing went out; an Accept counts as
    // given only once it was sent.
    auto command = trade.apply(game.get(), msg);
    if (!command) return;
    const bool accept = std::holds_alternative<net::cmd::AcceptTrade>(*command);
    if (!send_game_command(std::move(*command))) {
        status_message(app::walk::not_sent_text);
        return;
    }
    if (accept) trade.accepted = trade.memo;
}

}  // namespace vandel

// The trade's part in the core's loops: its window stands over the map, so no world tooltip shows through it.

namespace vandel::app {

namespace {

class TradeFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void sync_roots(const SyncPass& pass) override { client.sync_trade_root(pass.keyboard); }
    bool covers_world(float x, float y) override { return root_under(trade_root_name, x, y); }
    bool window_open() const override {
        return client.game && (client.game->trade->own_trade || client.game->trade->counter_trade);
    }
};

}  // namespace

std::unique_ptr<Feature> make_trade_feature(ClientApp& app) { return std::make_unique<TradeFeature>(app); }

}  // namespace vandel::app
