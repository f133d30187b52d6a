#pragma once
// The player's own creature as it stands on the player's square of the map.

namespace kemu::game {
struct GameState;
}
namespace kemu::game::world {
struct Creature;
}

namespace vandel::app::panels {

// None without a map, or when the player's square does not hold the player's creature.
const kemu::game::world::Creature* own_creature(const kemu::game::GameState& game);

}  // namespace vandel::app::panels
