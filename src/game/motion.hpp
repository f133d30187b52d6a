#pragma once
// Rules of walking shared by the decoders and the world scene. Pure functions; any thread.
// Directions are one byte: 0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east,
// 6 south-west, 7 north-west.

#include <cstdint>
#include <optional>

#include "game/world.hpp"
#include "protocol/message.hpp"

namespace kemu::game::motion {

struct Point {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

// The direction of a step of one square in x, in y or in both; nothing for any other distance.
std::optional<std::uint8_t> facing_from_delta(Point from, Point to);

// u16 x, u16 y, u8 z.
protocol::Result<world::Position> read_position(protocol::InputMessage& message);

}  // namespace kemu::game::motion
