#pragma once
// The rules of walking: how long a step takes, how fast walking feet cycle, where a walking creature is
// drawn, which squares may be stepped on and the direction between neighbouring squares. Pure functions
// of their arguments; they run on whichever thread calls them.
//
// Directions are one byte: 0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east, 6 south-west,
// 7 north-west; a direction above 7 has no step.

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "dat/things.hpp"
#include "game/world.hpp"
#include "protocol/message.hpp"

namespace kemu::game::motion {

// The ground speed used when the ground has none, and for unknown squares.
inline constexpr std::uint16_t default_ground_speed = 150;

// One step on a ground: (ground x 1000) div speed rounded up to whole 50 ms, at least 50 ms. A ground
// speed of 0 counts as 150 and a creature speed of 0 as 1.
std::chrono::milliseconds step_duration(std::uint16_t creature_speed, std::uint16_t ground_speed);

// The time between two foot frames of an outfit with `phases` animation phases walking one step.
std::chrono::milliseconds foot_delay(std::chrono::milliseconds step, std::uint8_t phases);

// (column, row) in squares by which a creature `progress` (0..1) into a step is drawn behind its square:
// one whole square back at 0, on its square at 1.
std::pair<float, float> walk_offset(std::uint8_t direction, float progress);

bool is_diagonal(std::uint8_t direction);

// The direction of a one-square move; none for any other difference, standing still included.
std::optional<std::uint8_t> facing_from_delta(std::pair<std::uint16_t, std::uint16_t> from,
                                              std::pair<std::uint16_t, std::uint16_t> to);

// x (u16), y (u16) and z (u8) as the server writes a position.
protocol::Result<world::Position> read_position(protocol::InputMessage& message);

// The ground speed of the first item in stack order whose type has one; 150 when nothing there has one.
std::uint16_t ground_speed_at(const world::WorldMap& map, const dat::Things& things, world::Position p);

// A known square with a ground and no item that blocks walking; creatures do not matter.
bool tile_walkable_ignoring_creatures(const world::WorldMap& map, const dat::Things& things, world::Position p);

// A square a predicted step may enter: walkable, and no creature there blocks. A creature that shows
// nothing blocks only when its id is a player's or a monster's (2^28 to 2^30 - 1).
bool tile_prewalkable(const world::WorldMap& map, const dat::Things& things, world::Position p);

// The cell offset (column, row) a walking creature is drawn in, from its walk offset and its outfit's
// displacement in pixels (8, 8 for an outfit without one).
std::pair<std::int32_t, std::int32_t> walking_draw_cell(std::uint8_t direction, float progress,
                                                        std::uint16_t displacement_x, std::uint16_t displacement_y);

}  // namespace kemu::game::motion
