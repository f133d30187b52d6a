// The player trade in the application: the window "trade" kept in step with the game state's trade sides,
// and the window's messages, which the host hands here, sent as trade commands; ClientApp's name for the
// window's step forwards to the feature. UI thread only.

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/trade/trade_entries.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/ui_bridge/roots.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::trade {

void TradeEntries::sync_trade_root(bool inert) {
    entries_core().feature<TradeFeature>().sync_trade_root(inert);
}

namespace {

constexpr std::string_view trade_root_name = ui_bridge::roots::trade;

}  // namespace

void TradeFeature::routes(MessageRoutes& routes) { routes.add(*this, &TradeFeature::apply); }

void TradeFeature::sync_roots(const SyncPass& pass) { sync_trade_root(pass.keyboard); }

bool TradeFeature::covers_world(float x, float y) { return core.ui_rect_holds(trade_root_name, x, y); }

bool TradeFeature::window_open() const {
    return core.game && (core.game->trade->own_trade || core.game->trade->counter_trade);
}

void TradeFeature::sync_trade_root(bool inert) {
    const auto* game = core.game.get();
    const auto key = TradeUi::key_for(game, core.things.get(), core.screen == Screen::InGame);
    state.clamp_scrolls(game, key.has_value());
    const bool was_open = state.memo.has_value();
    const app::trade::ScrollFn scroll = [](kemu::ui::AppRef app, std::uint8_t side) {
        return app.get<TradeFeature>().state.scroll(side);
    };
    const bool built = app::sync_keyed_root(core, trade_root_name, key, state.memo,
                                                [&](Core&, const app::trade::TradeKey& k) {
        return app::trade::trade_root(k, scroll);
    });
    if (!key) state.memo.reset();
    if (built) {
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            const auto at = [&](std::string_view part) { return app::part_rect_text(tree, trade_root_name, part); };
            spdlog::info("trade: shown own={} counter={} own_well={} counter_well={} accept={} reject={}",
                         key->own.items.size(), key->counter ? static_cast<int>(key->counter->items.size()) : -1,
                         at("own"), at("counter"), at("accept"), at("reject"));
        });
    }
    if (was_open && !state.memo) spdlog::info("trade: closed");
    if (state.memo) core.with_ui([&](kemu::ui::tree::Ui& tree) { tree.set_inert(trade_root_name, inert); });
}

bool TradeFeature::on_screen() const { return TradeUi::running(core.game.get()) && state.memo.has_value(); }

void TradeFeature::apply(const app::trade::TradeMsg& msg) {
    auto command = state.apply(core.game.get(), msg);
    if (!command) return;
    const bool accept = std::holds_alternative<net::cmd::AcceptTrade>(*command);
    if (!core.send_game_command(std::move(*command))) {
        core.status_message(app::not_sent_text);
        return;
    }
    if (accept) state.accepted = state.memo;
}

input_model::TakerResult TradeFeature::escape_keys(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    const bool escape = key && key->pressed && key->code == kemu::platform::Key::Escape;
    if (escape && on_screen()) {
        apply(app::trade::TradeMsg{app::trade::TradeMsg::Kind::RejectTrade});
        return input_model::TakerResult::Taken;
    }
    return input_model::TakerResult::NotTaken;
}

}  // namespace vandel::app::trade
