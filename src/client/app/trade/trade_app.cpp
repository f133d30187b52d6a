// The player trade in the application: the window "trade" kept in step with the game state's trade sides,
// the window's messages, which the host hands here, sent as trade commands, and the trade's end with the
// connection it ran on. UI thread only.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/chat/chat_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/trade/trade_feature.hpp"
#include "client/ui_bridge/roots.hpp"
#include "game/game_state.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::trade {

namespace {

constexpr std::string_view trade_root_name = ui_bridge::roots::trade;

}  // namespace

void TradeFeature::routes(MessageRoutes& routes) { routes.add(*this, &TradeFeature::apply); }

void TradeFeature::sync_roots(const SyncPass& pass) { sync_trade_root(pass.keyboard); }

bool TradeFeature::covers_world(float x, float y) { return core.ui_rect_holds(trade_root_name, x, y); }

const kemu::game::GameState* TradeFeature::trade_game() const {
    // Answering null makes the key, the window test and the message handling all see no trade,
    // although the game state still holds its sides.
    return state.ended_with_connection ? nullptr : core.game.get();
}

// Either side is enough here, while `TradeUi::running` asks for the player's own offer.
bool TradeFeature::window_open() const {
    const auto* game = trade_game();
    return game && (game->trade->own_trade || game->trade->counter_trade);
}

void TradeFeature::connection_lost() {
    if (!window_open()) return;
    // The partner is fetched before the flag is set, because `trade_game()` answers null
    // afterwards. The reference stays usable, as setting the flag leaves the game state itself
    // alone.
    const auto& partner = trade_game()->trade->counter_trade;
    state.ended_with_connection = true;
    const std::string why = partner && !partner->name.empty()
                                ? fmt::format("The trade with {} ended: the connection to the game server was lost.",
                                              kemu::ui::widgets::panel::capitalize_first(partner->name))
                                : std::string("The trade ended: the connection to the game server was lost.");
    core.feature<chat::ChatFeature>().panel.note_local(chat_model::tabs::client_warning(why));
    spdlog::info("trade: ended with the connection");
}

// The flag is lifted at the Animation stage alone; merges at other stages leave the old trade
// hidden.
void TradeFeature::merge_world(const kemu::game::GameState&, MergeStage stage) {
    // Only the next connection sends world updates once the trade's was lost.
    if (stage == MergeStage::Animation) state.ended_with_connection = false;
}

void TradeFeature::leave_game() { state.ended_with_connection = false; }

// Derives the key, clamps the offsets, then builds or drops the window. Without a key, clamping
// also forgets the accepted offers, so a later trade with identical offers can be accepted again.
void TradeFeature::sync_trade_root(bool inert) {
    const auto* game = trade_game();
    const auto key = TradeUi::key_for(game, core.things.get(), core.screen == Screen::InGame);
    state.clamp_scrolls(game, key.has_value());
    // Read before the sync below, which is handed the memo and may change it; the closing log line
    // needs the earlier state.
    const bool was_open = state.memo.has_value();
    // The feature is looked up through the app at each call, so the window's widgets read the
    // current offset instead of one fixed when the window was built.
    const app::trade::ScrollFn scroll = [](kemu::ui::AppRef app, std::uint8_t side) {
        return app.get<TradeFeature>().state.scroll(side);
    };
    const bool built = app::sync_keyed_root(core, trade_root_name, key, state.memo,
                                                [&](Core&, const app::trade::TradeKey& k) {
        return app::trade::trade_root(k, scroll);
    });
    // An empty memo is what `on_screen` and the closing log line take as no window.
    if (!key) state.memo.reset();
    if (built) {
        core.with_ui([&](kemu::ui::tree::Ui& tree) {
            const auto at = [&](std::string_view part) { return app::part_rect_text(tree, trade_root_name, part); };
            // A counter of -1 means the partner has not offered yet, while 0 means an offer
            // without items.
            spdlog::info("trade: shown own={} counter={} own_well={} counter_well={} accept={} reject={}",
                         key->own.items.size(), key->counter ? static_cast<int>(key->counter->items.size()) : -1,
                         at("own"), at("counter"), at("accept"), at("reject"));
        });
    }
    if (was_open && !state.memo) spdlog::info("trade: closed");
    if (state.memo) core.with_ui([&](kemu::ui::tree::Ui& tree) { tree.set_inert(trade_root_name, inert); });
}

// Both tests are needed: the memo can outlast the trade until the next sync, and a running trade
// may not have its window yet.
bool TradeFeature::on_screen() const { return TradeUi::running(trade_game()) && state.memo.has_value(); }

void TradeFeature::apply(const app::trade::TradeMsg& msg) {
    auto command = state.apply(trade_game(), msg);
    if (!command) return;
    // Noted before the command is moved into the send, after which its content can no longer be
    // relied on.
    const bool accept = std::holds_alternative<net::cmd::AcceptTrade>(*command);
    if (!core.send_game_command(std::move(*command))) {
        core.status_message(app::not_sent_text);
        return;
    }
    // Remembers the offers the window was built from. `TradeUi::apply` drops a further Accept
    // while the memo equals this; a failed send returns earlier, so the player can try again.
    if (accept) state.accepted = state.memo;
}

input_model::TakerResult TradeFeature::escape_keys(const kemu::platform::InputEvent& event) {
    const auto* key = std::get_if<kemu::platform::input::Key>(&event);
    // Key presses count, releases do not: letting go of Escape falls through as not taken.
    const bool escape = key && key->pressed && key->code == kemu::platform::Key::Escape;
    if (escape && on_screen()) {
        apply(app::trade::TradeMsg{app::trade::TradeMsg::Kind::RejectTrade});
        return input_model::TakerResult::Taken;
    }
    return input_model::TakerResult::NotTaken;
}

}  // namespace vandel::app::trade
