// The market's part in the core's loops: typing into its focused field before any window, its window reset
// on its first frame and painted in the band with the item painter.

#include "client/app/market/market_feature.hpp"

#include "client/app/client_app.hpp"
#include "client/app/ui_host/sprites.hpp"
#include "client/windows/torch.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"
#include "ui/paint.hpp"
#include "ui/tree.hpp"

namespace vandel::app {

namespace {

namespace in = kemu::platform::input;

// Keeps no state of its own: the choices, the `seen` flag and the window's key all live in
// `client.market`. Some answers follow the server's market (`open`), others the window built for
// it (`window_key`).
class MarketFeature final : public Feature {
public:
    explicit MarketFeature(ClientApp& client) : client(client) {}

    void band_step(kemu::base::SteadyTime now) override {
        if (!open()) {
            // Cleared while no market is open, so that `open_frame` resets the choices when the
            // next one opens.
            client.market.seen = false;
            return;
        }
        client.market.open_frame();
        // Runs before the tree is used, since it may open, rebuild or close the root framed below.
        client.sync_market_root(false);
        const kemu::ui::AppRef app_ref(std::as_const(client));
        client.with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
            if (!tree.is_open("market")) return;
            tree.frame_root("market", app_ref, now);
            // Without things, sprites or a renderer the root is still framed, just not painted.
            if (app.things && app.sprites && app.renderer) {
                ui_host::ClientSprites painter(*app.things, *app.sprites, windows::containers::torch_none);
                kemu::ui::paint::RendererCanvas canvas(*app.renderer);
                tree.paint_root("market", canvas, painter);
            }
        });
    }
    void sync_roots(const SyncPass& pass) override { client.sync_market_root(pass.keyboard); }
    ::vandel::input::TakerResult take_keys(const kemu::platform::InputEvent& event) override {
        const auto* key = std::get_if<in::Key>(&event);
        const bool backspace = key && key->pressed && key->code == kemu::platform::Key::Backspace;
        // With focus 0, or for a Tab press or Backspace's release, the event is left to later
        // takers.
        if (client.market.ui.focus == 0 || !(std::holds_alternative<in::Text>(event) || backspace)) {
            return ::vandel::input::TakerResult::NotTaken;
        }
        return client.market_keys(event);
    }
    bool covers_world(float, float) override { return open(); }
    // True only once the window is built, whereas `covers_world` holds as soon as the market is
    // there.
    bool modal_open(std::uint8_t) const override { return client.market.window_key.has_value(); }
    bool window_open() const override { return open(); }

private:
    bool open() const { return client.game && client.game->trade->market; }

    // Not owned; it must outlive the feature.
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_market_feature(ClientApp& app) { return std::make_unique<MarketFeature>(app); }

}  // namespace vandel::app
