/*
 * Searches only the tile at the map's centre, passing over things that are not creatures; the
 * result points into that tile, so use it before the map changes.
 */
#include "client/app/panels/own_creature.hpp"

#include <variant>

#include "game/game_state.hpp"

namespace vandel::app::panels {

const kemu::game::world::Creature* own_creature(const kemu::game::GameState& game) {
    if (!game.world) return nullptr;
    const auto* tile = game.world->tile(game.world->centre);
    if (!tile) return nullptr;
    for (const auto& thing : *tile) {
        const auto* creature = std::get_if<kemu::game::world::Creature>(&thing);
        if (creature && creature->id == game.player_id) return creature;
    }
    return nullptr;
}

}  // namespace vandel::app::panels
