// The market in the client: its window's messages, which the host hands here, and its keys reach the market's
// state, its commands go to the network thread, and leaving drops the market at once. UI thread only.

#include <spdlog/spdlog.h>

#include <algorithm>

#include "client/app/core.hpp"
#include "client/app/market/market_entries.hpp"
#include "client/app/market/market_feature.hpp"
#include "client/chrome/item_sprites.hpp"
#include "client/chrome/torch.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::market {

input_model::TakerResult MarketEntries::market_keys(const kemu::platform::InputEvent& event) {
    return entries_core().feature<MarketFeature>().market_keys(event);
}

// The market's part in the core's loops: typing into its focused field before any window, its window reset
// on its first frame and painted in the band with the item painter.

using input_model::TakerResult;

namespace {

// A refusal of the market stands on the status line in red.

Outlet market_outlet(Core& core) {
    return {[&core](net::NetCommand command) {
                if (core.send_game_command(std::move(command))) return true;
                core.status_message(app::not_sent_text);
                return false;
            },
            [&core](std::string_view refusal) {
                core.status_message(refusal, chat_model::StatusTone::Refusal);
                spdlog::info("market: refused why={}", refusal);
            }};
}

}  // namespace

// The kind of the server's texts that tell a failure ("Sorry, not possible."): the market refuses in them.
constexpr std::uint8_t failure_text = 20;

void MarketFeature::merge_world(const kemu::game::GameState& next, MergeStage stage) {
    if (stage != MergeStage::AfterMessages) return;
    const bool failed = std::ranges::any_of(next.text_messages, [](const auto& m) { return m.type == failure_text; });
    if ((next.market_answers > 0 || failed) && state.requests.answered()) spdlog::info("market: answered");
}

void MarketFeature::band_step(kemu::base::SteadyTime now) {
    if (!open()) {
        state.seen = false;
        return;
    }
    state.open_frame();
    if (state.requests.expire(now)) {
        core.status_message(app::market::no_answer_text, chat_model::StatusTone::Refusal);
        spdlog::info("market: no answer");
    }
    sync_market_root(false);
    const kemu::ui::AppRef app_ref(std::as_const(core));
    core.with_ui([&](kemu::ui::tree::Ui& tree) {
        if (!tree.is_open(root_name)) return;
        tree.frame_root(root_name, app_ref, now);
        if (core.things && core.sprites && core.renderer) {
            chrome::ClientSprites painter(*core.things, *core.sprites, chrome::torch_none);
            kemu::ui::paint::RendererCanvas canvas(*core.renderer);
            tree.paint_root(root_name, canvas, painter);
        }
    });
}

void MarketFeature::routes(MessageRoutes& routes) { routes.add(*this, &MarketFeature::apply); }

void MarketFeature::sync_roots(const SyncPass& pass) { sync_market_root(pass.keyboard); }

std::optional<input_model::FocusedField> MarketFeature::focused_field() {
    if (!open() || !state.window_key) return std::nullopt;
    return state.focused_field();
}

bool MarketFeature::covers_world(float, float) { return open(); }

bool MarketFeature::modal_open(std::optional<ToggleId>) const { return state.window_key.has_value(); }

bool MarketFeature::window_open() const { return open(); }

bool MarketFeature::open() const { return core.game && core.game->trade->market; }

void MarketFeature::leave_from_menu() {
    if (open()) leave();
}

void MarketFeature::apply(const app::market::MarketMsg& msg) {
    if (!core.game || !core.game->trade->market) return;
    if (state.apply(msg, *core.game->trade->market, market_outlet(core), core.input_time()) == After::Leave) leave();
}

void MarketFeature::leave() {
    // Told to the server when it can be; the market goes from the copy at once, without waiting for its answer.
    core.send_game_command(net::cmd::MarketLeave{});
    core.change_ui_game([](kemu::game::GameState& game) { game.trade.edit().market.reset(); });
    state.seen = false;
    state.requests = {};
    spdlog::info("market: left");
}

TakerResult MarketFeature::market_keys(const kemu::platform::InputEvent& event) {
    // Only a market whose window is up takes keys.
    if (!open() || !state.window_key) return TakerResult::NotTaken;
    switch (state.key(event)) {
        case KeyOutcome::NotTaken: return TakerResult::NotTaken;
        case KeyOutcome::Taken: return TakerResult::Taken;
        case KeyOutcome::Leave: leave(); return TakerResult::Taken;
    }
    return TakerResult::Taken;
}

}  // namespace vandel::app::market
