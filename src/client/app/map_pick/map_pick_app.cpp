// The application's side of map picking: it gathers the window, the view and the last frame's creatures and
// hands them to the free functions of map_pick.
#include "client/app/client_app.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "client/app/map_pick/map_pick_feature.hpp"
#include "game/game_state.hpp"
#include "platform/window.hpp"

namespace vandel::app::map_pick {

std::optional<Position> MapPickFeature::tile_at_screen(float x, float y) const {
    const auto& game = client.scene.game;
    if (!game || !game->world || !((client.renderer && client.window) || client.world_target)) return std::nullopt;
    const auto [width, height] = client.window_size();
    ScreenPickView view;
    view.map_area = client.hud(width, height).map;
    view.zoom_level = client.scene.map_zoom_level;
    view.centre = game->world->centre;
    view.predicted_step = client.scene.predicted_step;
    if (const auto walk = client.scene.walk.sample(game->player_id, client.clock.now())) {
        view.player_walk = std::pair{walk->direction, walk->progress};
    }
    view.opacities = &client.scene.floor_fade.opacities;
    view.map = &*game->world;
    view.types = client.things.get();
    return square_at_point(view, x, y);
}

std::optional<std::uint32_t> MapPickFeature::creature_drawn_at_screen(float x, float y) const {
    if (!tile_at_screen(x, y) || !client.sprites) return std::nullopt;
    const auto& game = client.scene.game;
    return creature_hit_at(client.scene.creature_hits, *client.sprites, x, y, game->player_id, &*game->world);
}

std::optional<std::uint32_t> MapPickFeature::use_with_creature_at_screen(float x, float y) const {
    const auto square = tile_at_screen(x, y);
    if (!square) return std::nullopt;
    if (const auto* tile = client.scene.game->world->tile(*square)) {
        if (const auto id = first_creature(*tile)) return id;
    }
    if (!client.sprites) return std::nullopt;
    return creature_hit_at(client.scene.creature_hits, *client.sprites, x, y, std::nullopt, nullptr);
}

}  // namespace vandel::app::map_pick
