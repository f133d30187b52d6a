/*
 * Answers two queries from the arguments alone, keeping no state: a scan of the map's tiles for a
 * creature, and a clamped shift of a position.
 */
#include "client/frame/player_view.hpp"

#include <algorithm>
#include <variant>

namespace vandel::frame {

namespace world = kemu::game::world;

std::optional<std::uint8_t> map_creature_facing(const world::WorldMap& map, std::uint32_t creature_id) {
    std::optional<std::uint8_t> facing;
    map.for_each_tile([&](world::Position, const world::TileView& tile) {
        // The walk is not stopped after a match; the remaining tiles return at once, so the first
        // match stands.
        if (facing) return;
        for (const world::Thing& thing : tile) {
            const auto* c = std::get_if<world::Creature>(&thing);
            if (c && c->id == creature_id) {
                facing = c->direction;
                return;
            }
        }
    });
    return facing;
}

world::Position effective_player_pos(world::Position player,
                                     std::optional<std::pair<std::int32_t, std::int32_t>> predicted) {
    if (!predicted) return player;
    // The sum is made in 64 bits so it cannot wrap before the clamp: 0 moved by -1 stays 0.
    const auto moved = [](std::uint16_t v, std::int32_t d) {
        return static_cast<std::uint16_t>(std::clamp<std::int64_t>(std::int64_t{v} + d, 0, 65535));
    };
    return {moved(player.x, predicted->first), moved(player.y, predicted->second), player.z};
}

}  // namespace vandel::frame
