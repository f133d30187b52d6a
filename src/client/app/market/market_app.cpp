// The market in the client: its window's messages and its keys reach the market's state here, its commands
// go to the network thread, and leaving drops the market at once. UI thread only.

#include "client/app/client_app.hpp"

#include <spdlog/spdlog.h>

#include "client/app/market/market_feature.hpp"
#include "client/windows/item_sprites.hpp"
#include "client/app/walk/walk.hpp"
#include "client/windows/containers/torch.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/tree.hpp"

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

// The market's part in the core's loops: typing into its focused field before any window, its window reset
// on its first frame and painted in the band with the item painter.

namespace vandel::app {

namespace {

namespace in = kemu::platform::input;

class MarketFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void band_step(kemu::base::SteadyTime now) override {
        if (!open()) {
            client.market.seen = false;
            return;
        }
        client.market.open_frame();
        client.sync_market_root(false);
        const kemu::ui::AppRef app_ref(std::as_const(client));
        client.with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
            if (!tree.is_open("market")) return;
            tree.frame_root("market", app_ref, now);
            if (app.things && app.sprites && app.renderer) {
                windows::ClientSprites painter(*app.things, *app.sprites, windows::containers::torch_none);
                kemu::ui::paint::RendererCanvas canvas(*app.renderer);
                tree.paint_root("market", canvas, painter);
            }
        });
    }
    void sync_roots(const SyncPass& pass) override { client.sync_market_root(pass.keyboard); }
    ::vandel::input::TakerResult take_keys(const kemu::platform::InputEvent& event) override {
        const auto* key = std::get_if<in::Key>(&event);
        const bool backspace = key && key->pressed && key->code == kemu::platform::Key::Backspace;
        if (client.market.ui.focus == 0 || !(std::holds_alternative<in::Text>(event) || backspace)) {
            return ::vandel::input::TakerResult::NotTaken;
        }
        return client.market_keys(event);
    }
    bool covers_world(float, float) override { return open(); }
    bool modal_open(std::uint8_t) const override { return client.market.window_key.has_value(); }
    bool window_open() const override { return open(); }

private:
    bool open() const { return client.game && client.game->trade->market; }
};

}  // namespace

std::unique_ptr<Feature> make_market_feature(ClientApp& app) { return std::make_unique<MarketFeature>(app); }

}  // namespace vandel::app
