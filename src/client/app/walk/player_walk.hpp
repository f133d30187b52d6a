#pragma once
// What key steps and auto-walks share about the player who walks (defined in app/walk/walk_app.cpp).

namespace kemu::game {
struct GameState;
namespace world {
struct Creature;
}
}  // namespace kemu::game

namespace vandel::app {
class Core;
}

namespace vandel::app::walk {

// The player's creature on the centre square of the map, or none while the map does not show it there.
const kemu::game::world::Creature* player_creature(const kemu::game::GameState& game);

// Walking off by the player's own hand: following ends, and chasing does when the player set walking to win
// over it; the server hears of each.
void walk_away_from_targets(Core& core);

}  // namespace vandel::app::walk
