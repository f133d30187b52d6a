/*
 * Gathers lit tiles around the snapshot's centre from the first visible floor, returning an empty
 * list while game, world or type table is missing.
 */
#include "client/app/client_app.hpp"
#include "client/app/render/light.hpp"
#include "game/game_state.hpp"

namespace vandel {

std::vector<app::render::light::LitTile> ClientApp::lit_tiles() const {
    if (!game || !game->world || !things) return {};
    return app::render::light::lit_tiles(*game->world, scene.floor_fade.first_visible_floor, game->world->centre,
                                         game->player_id, *things);
}

}  // namespace vandel
