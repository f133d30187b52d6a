// The full map's part in the core's loops: drawn over the whole surface in the band, its toolbar root kept in
// step, and modal to everything but its own shortcut.

#include "client/app/minimap/fullmap_feature.hpp"

#include "client/app/client_app.hpp"
#include "client/app/minimap/fullmap_window.hpp"
#include "client/chrome/chrome.hpp"
#include "client/hud/minimap/minimap_picture.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app {

namespace {

// The full map's window toggle: its own shortcut still works while it is open.
constexpr std::uint8_t full_map_toggle = 13;

class FullmapFeature final : public Feature {
public:
    explicit FullmapFeature(ClientApp& client) : client(client) {}

    void band_step(kemu::base::SteadyTime) override {
        const auto& game = client.game;
        if (!client.minimap_view.fullmap_open || !game || !game->world || game->world->tile_count() == 0) return;
        const auto view = client.fullmap_view();
        if (!view || !client.renderer) return;
        chrome::hud_sunken(*client.renderer, view->rect, kemu::graphics::Color{0.0f, 0.0f, 0.0f, 1.0f});
        std::optional<kemu::game::world::Position> pin;
        if (client.minimap_view.pin) pin = client.minimap_view.pin->at;
        hud::minimap::draw_minimap_view(*client.renderer, client.minimap, *view, game->world->centre, game->party(),
                                        pin, client.map_marks, client.mark_icons);
    }
    void sync_roots(const SyncPass& pass) override { minimap::sync_fullmap_root(client, pass.keyboard); }
    bool modal_open(std::uint8_t except_toggle) const override {
        return client.minimap_view.fullmap_open && except_toggle != full_map_toggle;
    }

private:
    ClientApp& client;
};

}  // namespace

std::unique_ptr<Feature> make_fullmap_feature(ClientApp& app) { return std::make_unique<FullmapFeature>(app); }

}  // namespace vandel::app
