// The application's side of map picking: it gathers the window, the view and the last frame's creatures and
// hands them to the free functions of map_pick.
#include "client/app/client_app.hpp"
#include "client/app/map_pick/map_pick.hpp"
#include "game/game_state.hpp"
#include "platform/window.hpp"

namespace vandel {

std::optional<kemu::game::world::Position> ClientApp::tile_at_screen(float x, float y) const {
    const auto& game = scene.game;
    if (!game || !game->world || !((renderer && window) || world_target)) return std::nullopt;
    const auto [width, height] = window_size();
    app::map_pick::ScreenPickView view;
    view.map_area = hud(width, height).map;
    view.zoom_level = scene.map_zoom_level;
    view.centre = game->world->centre;
    view.predicted_step = scene.predicted_step;
    if (const auto walk = scene.walk.sample(game->player_id, clock.now())) {
        view.player_walk = std::pair{walk->direction, walk->progress};
    }
    view.opacities = &scene.floor_fade.opacities;
    view.map = &*game->world;
    view.types = things.get();
    return app::map_pick::square_at_point(view, x, y);
}

std::optional<std::uint32_t> ClientApp::creature_drawn_at_screen(float x, float y) const {
    if (!tile_at_screen(x, y) || !sprites) return std::nullopt;
    const auto& game = scene.game;
    return app::map_pick::creature_hit_at(scene.creature_hits, *sprites, x, y, game->player_id, &*game->world);
}

std::optional<std::uint32_t> ClientApp::use_with_creature_at_screen(float x, float y) const {
    const auto square = tile_at_screen(x, y);
    if (!square) return std::nullopt;
    if (const auto* tile = scene.game->world->tile(*square)) {
        if (const auto id = app::map_pick::first_creature(*tile)) return id;
    }
    if (!sprites) return std::nullopt;
    return app::map_pick::creature_hit_at(scene.creature_hits, *sprites, x, y, std::nullopt, nullptr);
}

}  // namespace vandel
