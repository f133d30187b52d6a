#pragma once
// Writes what the server says about the map: things, creatures and map descriptions with their
// run-length markers for empty squares, and the map messages built from them. The test server's
// world and the client's decoder tests both use it, so that byte fixtures are never counted by hand.
//
// A description walks squares column by column (x outer, y inner); every square with things ends
// with a u16 marker of 0xFF00 or more whose low byte counts the empty squares after it, and an empty
// square that no marker covers starts one of its own. The walk over floors and the shift of each
// floor are the ones the client's reader uses.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.hpp"

namespace kemu::testserver::mapwire {

using Bytes = std::vector<std::uint8_t>;

struct WireItem {
    std::uint16_t id = 0;
    // Written only when present: the client expects it exactly for stackables, fluids, splashes and
    // chargeable items.
    std::optional<std::uint8_t> count;
};

struct WireOutfit {
    std::uint16_t look_type = 0;
    std::uint16_t look_item = 0;  // written instead of the colours when look_type is 0
    std::uint8_t head = 0, body = 0, legs = 0, feet = 0, addons = 0;
    std::uint16_t extra_looks[3] = {0, 0, 0};
    std::string look_text;
};

struct WireCreature {
    // Sent as 0x61 with its name (forgetting `forget` first) unless `known`, then 0x62 without it.
    bool known = false;
    std::uint32_t forget = 0;
    std::uint32_t id = 0;
    std::string name;
    std::uint8_t health = 100;
    std::uint8_t direction = 2;
    WireOutfit outfit;
    std::uint8_t light_level = 0, light_colour = 0;
    std::uint16_t speed = 220;
    std::uint8_t skull = 0, shield = 0;
};

struct WireTurn {
    std::uint32_t id = 0;
    std::uint8_t direction = 0;
};

using WireThing = std::variant<WireItem, WireCreature, WireTurn>;
using WireSquare = std::vector<WireThing>;

struct WirePosition {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t z = 0;
};

// The things of a square, bottom first; nothing (or an empty list) for an empty square. Squares
// outside 0..65535 or off floors 0..15 are asked for too and must answer nothing.
using SquareSource = std::function<const WireSquare*(std::int32_t x, std::int32_t y, int z)>;

void write_position(base::ByteWriter& out, WirePosition p);
void write_outfit(base::ByteWriter& out, const WireOutfit& outfit);
void write_thing(base::ByteWriter& out, const WireThing& thing);

// Squares in reading order, closed by `finish`, which writes the last marker still owed.
class DescriptionWriter {
public:
    explicit DescriptionWriter(base::ByteWriter& out) : m_out(out) {}
    void square(const WireSquare* things);
    void finish();

private:
    base::ByteWriter& m_out;
    bool m_marker_owed = false;
    int m_empty_after = 0;
};

// One floor: the square of (i, j) is (x0 + offset + i, y0 + offset + j).
void write_floor_block(DescriptionWriter& writer, const SquareSource& source, std::int32_t x0, std::int32_t y0,
                       int floor, int width, int height, std::int32_t offset);
// The area on every floor of the range of z (7 down to 0, or z - 2 up to min(z, 13) + 2), then finished.
void write_area(base::ByteWriter& out, const SquareSource& source, std::int32_t x0, std::int32_t y0, std::uint8_t z,
                int width, int height);

// Messages, opcode first.
Bytes full_map_message(const SquareSource& source, WirePosition centre);
// 0x65 north, 0x66 east, 0x67 south, 0x68 west, after the player's creature moved from `previous`
// to `centre`.
Bytes scroll_message(std::uint8_t opcode, const SquareSource& source, WirePosition centre, WirePosition previous);
// The player came one floor up to `centre` from `previous` (0xBE), or went one floor down (0xBF).
// For a descent from floor 7 `centre` is still the old square on floor 7: the client moves it down.
Bytes floor_up_message(const SquareSource& source, WirePosition centre, WirePosition previous);
Bytes floor_down_message(const SquareSource& source, WirePosition centre, WirePosition previous);
Bytes square_message(WirePosition at, const WireSquare& things);
Bytes add_thing_message(WirePosition at, std::uint8_t stack, const WireThing& thing);
Bytes transform_thing_message(WirePosition at, std::uint8_t stack, const WireThing& thing);
Bytes remove_thing_message(WirePosition at, std::uint8_t stack);
Bytes move_creature_message(WirePosition from, std::uint8_t stack, WirePosition to);

}  // namespace kemu::testserver::mapwire
