#pragma once
// Two small questions about the player the redraw and the key mapper ask: which way a creature on the map
// faces, and where the player effectively stands while a predicted step is in force.

#include <cstdint>
#include <optional>
#include <utility>

#include "game/world.hpp"

namespace vandel::frame {

// The direction of the first creature with that id on any tile, in the map's iteration order.
std::optional<std::uint8_t> map_creature_facing(const kemu::game::world::WorldMap& map, std::uint32_t creature_id);

// The position moved by a predicted step (dx, dy), each coordinate kept in 0..65535, the floor unchanged.
kemu::game::world::Position effective_player_pos(kemu::game::world::Position player,
                                                 std::optional<std::pair<std::int32_t, std::int32_t>> predicted);

}  // namespace vandel::frame
