#pragma once
// Reading the squares a map description covers: one floor of an area, or an area on every floor of
// a centre floor's range. Squares run column by column (x outer, y inner); each is a list of things
// ended by a u16 marker of 0xFF00 or more whose low byte counts the empty squares that follow it. The
// count carries over to the next square, and to the next floor. Network thread.

#include <cstdint>
#include <span>
#include <vector>

#include "dat/things.hpp"
#include "game/opcodes/decoder.hpp"
#include "game/world.hpp"
#include "protocol/message.hpp"

namespace kemu::game {

// Where and what one floor block covers: the square of (i, j) is (x0 + offset + i, y0 + offset + j).
struct FloorBlock {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    // Outside 0..15 (a floor computed below 0 on a byte arrives as 254 or 255) the block's bytes are
    // read and nothing is stored or removed.
    int floor = 0;
    int width = 0;
    int height = 0;
    std::int32_t offset = 0;
};

// Reads the block into the map and returns the skip count left for the next block. Squares outside
// 0..65535 are read and dropped. On a read failure the squares read so far stay changed.
protocol::Result<int> read_floor_block(world::WorldMap& map, protocol::InputMessage& message, const dat::Things& things,
                                       CreatureNames& names, const FloorBlock& block, int skip);

// Reads the area (x0, y0, width x height) on every floor of the range of z: floors 7 down to 0 when z
// is 7 or less, else z - 2 up to min(z, 13) + 2; each floor f shifted by z - f.
protocol::Result<void> read_map(world::WorldMap& map, protocol::InputMessage& message, const dat::Things& things,
                                CreatureNames& names, std::int32_t x0, std::int32_t y0, std::uint8_t z, int width,
                                int height);

// Every creature of the list leaves every tile of the map (it is about to stand where the list goes).
void remove_described_creatures(world::WorldMap& map, std::span<const world::Thing> things);

}  // namespace kemu::game
