/*
 * Builds the server's map messages: the full view, the strips uncovered by a step or a floor
 * change, and changes to a single square. The area messages ask a `SquareSource` for each square
 * and pass the answers through one `DescriptionWriter`, which folds runs of empty squares into
 * 0xFFnn markers. That writer must see the squares in exactly the order the reader fills them, and
 * be finished before anything else is written. Each message is built afresh, so nothing carries
 * over to the next.
 */
#include "testserver/map_wire.hpp"

#include <algorithm>
#include <stdexcept>

namespace kemu::testserver::mapwire {

namespace {

// The centre is at column 8 and row 6, so the view reaches 8 squares left, 9 right, 6 up and 7
// down.
constexpr int view_columns = 18;
constexpr int view_rows = 14;

void write_text(base::ByteWriter& out, const std::string& text) {
    if (!out.string_u16(text)) throw std::length_error("map text too long");
}

// A block per floor, the count of empty squares carried from one to the next.
void write_blocks(base::ByteWriter& out, const SquareSource& source, std::int32_t x0, std::int32_t y0,
                  const std::vector<std::pair<int, std::int32_t>>& floors_and_offsets) {
    DescriptionWriter writer(out);
    for (const auto& [floor, offset] : floors_and_offsets)
        write_floor_block(writer, source, x0, y0, floor, view_columns, view_rows, offset);
    writer.finish();
}

Bytes placed_thing_message(std::uint8_t opcode, WirePosition at, std::uint8_t stack, const WireThing& thing) {
    base::ByteWriter out;
    out.u8(opcode);
    write_position(out, at);
    out.u8(stack);
    write_thing(out, thing);
    return out.take();
}

}  // namespace

void write_position(base::ByteWriter& out, WirePosition p) {
    out.u16(p.x);
    out.u16(p.y);
    out.u8(p.z);
}

void write_outfit(base::ByteWriter& out, const WireOutfit& outfit) {
    out.u16(outfit.look_type);
    // The reader branches on the same value: type 0 is followed by an item id in place of the five
    // bytes.
    if (outfit.look_type != 0) {
        for (std::uint8_t v : {outfit.head, outfit.body, outfit.legs, outfit.feet, outfit.addons}) out.u8(v);
    } else {
        out.u16(outfit.look_item);
    }
    for (std::uint16_t look : outfit.extra_looks) out.u16(look);
    write_text(out, outfit.look_text);
}

void write_thing(base::ByteWriter& out, const WireThing& thing) {
    if (const auto* item = std::get_if<WireItem>(&thing)) {
        // An item has no tag: its id stands where creatures have 0x61 to 0x63, so item ids must
        // stay clear of those values.
        out.u16(item->id);
        if (item->count) out.u8(*item->count);
    } else if (const auto* c = std::get_if<WireCreature>(&thing)) {
        if (c->known) {
            out.u16(0x62);
            out.u32(c->id);
        } else {
            out.u16(0x61);
            out.u32(c->forget);
            out.u32(c->id);
            write_text(out, c->name);
        }
        out.u8(c->health);
        out.u8(c->direction);
        write_outfit(out, c->outfit);
        out.u8(c->light_level);
        out.u8(c->light_colour);
        out.u16(c->speed);
        out.u8(c->skull);
        out.u8(c->shield);
    } else {
        const auto& turn = std::get<WireTurn>(thing);
        out.u16(0x63);
        out.u32(turn.id);
        out.u8(turn.direction);
    }
}

// A filled square's marker is held back until the number of empty squares after it is known.
// Filled, empty, empty, filled gives things, 0xFF02, things, and 0xFF00 from `finish`.
void DescriptionWriter::square(const WireSquare* things) {
    if (things != nullptr && !things->empty()) {
        if (m_marker_owed) m_out.u16(static_cast<std::uint16_t>(0xFF00 | m_empty_after));
        for (const WireThing& thing : *things) write_thing(m_out, thing);
        m_marker_owed = true;
        m_empty_after = 0;
        return;
    }
    if (!m_marker_owed) {
        // This square reads the marker itself; it counts the empty squares after it.
        m_marker_owed = true;
        m_empty_after = 0;
    } else if (m_empty_after == 255) {
        // The low byte can count no further. From a fresh start, 257 empty squares give 0xFFFF for
        // the first 256 and 0xFF00 for the last.
        m_out.u16(0xFFFF);
        m_empty_after = 0;  // this square starts the next marker
    } else {
        ++m_empty_after;
    }
}

// Without this call the last marker is lost. A second call writes nothing.
void DescriptionWriter::finish() {
    if (m_marker_owed) m_out.u16(static_cast<std::uint16_t>(0xFF00 | m_empty_after));
    m_marker_owed = false;
    m_empty_after = 0;
}

void write_floor_block(DescriptionWriter& writer, const SquareSource& source, std::int32_t x0, std::int32_t y0,
                       int floor, int width, int height, std::int32_t offset) {
    // Squares go column by column, top to bottom. The offset shifts x and y alike, and may take
    // them below zero at the map's edge.
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) writer.square(source(x0 + offset + i, y0 + offset + j, floor));
    }
}

void write_area(base::ByteWriter& out, const SquareSource& source, std::int32_t x0, std::int32_t y0, std::uint8_t z,
                int width, int height) {
    DescriptionWriter writer(out);
    if (z <= 7) {
        // Each floor is shifted by its distance from `z`: seen from 7, floor 5 starts 2 squares
        // further right and down. One writer serves all floors, so an empty run may cross from one
        // to the next.
        for (int f = 7; f >= 0; --f) write_floor_block(writer, source, x0, y0, f, width, height, int{z} - f);
    } else {
        for (int f = z - 2; f <= std::min<int>(z, 13) + 2; ++f)
            write_floor_block(writer, source, x0, y0, f, width, height, int{z} - f);
    }
    writer.finish();
}

Bytes full_map_message(const SquareSource& source, WirePosition centre) {
    base::ByteWriter out;
    out.u8(0x64);
    write_position(out, centre);
    write_area(out, source, std::int32_t{centre.x} - 8, std::int32_t{centre.y} - 6, centre.z, view_columns, view_rows);
    return out.take();
}

Bytes scroll_message(std::uint8_t opcode, const SquareSource& source, WirePosition centre, WirePosition previous) {
    base::ByteWriter out;
    out.u8(opcode);
    const std::int32_t cx = centre.x, cy = centre.y, px = previous.x;
    // Rows start from the old x and columns from the new y, so a diagonal step is a row message
    // followed by a column message: from (100,100) to (101,99), row 93 covers x 92 to 109, then
    // column 110 covers y 93 to 106.
    switch (opcode) {
        case 0x65: write_area(out, source, px - 8, cy - 6, centre.z, view_columns, 1); break;
        case 0x66: write_area(out, source, cx + 9, cy - 6, centre.z, 1, view_rows); break;
        case 0x67: write_area(out, source, px - 8, cy + 7, centre.z, view_columns, 1); break;
        case 0x68: write_area(out, source, cx - 8, cy - 6, centre.z, 1, view_rows); break;
        default: throw std::invalid_argument("not a scroll opcode");
    }
    return out.take();
}

Bytes floor_up_message(const SquareSource& source, WirePosition centre, WirePosition previous) {
    base::ByteWriter out;
    out.u8(0xBE);
    const std::int32_t px = previous.x, py = previous.y;
    const int z = centre.z;
    if (z == 7) {
        // The view from floor 8 already held 7 and 6, so only 5 to 0 are new. Their offsets still
        // count from floor 8: 8 - 5 = 3.
        write_blocks(out, source, px - 8, py - 6, {{5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}, {0, 8}});
    } else {
        write_blocks(out, source, px - 8, py - 6, {{static_cast<std::uint8_t>(z - 2), 3}});
    }
    out.u8(0);
    // From (100,100,8) the client held floor 7 shifted by one, x 93 to 110 and y 95 to 108.
    // Centred on the same x and y, the view now lacks column 92 and row 94; the row is sent last
    // and fills the corner.
    write_area(out, source, px - 8, py - 5, centre.z, 1, view_rows);
    out.u8(0);
    write_area(out, source, px - 8, py - 6, centre.z, view_columns, 1);
    return out.take();
}

Bytes floor_down_message(const SquareSource& source, WirePosition centre, WirePosition previous) {
    base::ByteWriter out;
    out.u8(0xBF);
    std::int32_t x = previous.x, y = previous.y;
    std::uint8_t z = centre.z;
    if (z == 7) {
        x = centre.x;
        y = centre.y;
        write_blocks(out, source, x - 8, y - 6, {{8, -1}, {9, -2}, {10, -3}});
        // The blocks' offsets counted from floor 7, but the two strips below describe the view
        // from floor 8.
        z = 8;
    } else if (static_cast<std::uint8_t>(z + 2) < 14) {
        write_blocks(out, source, x - 8, y - 6, {{z + 2, -3}});
    }
    out.u8(0);
    // Going down shifts the other way, so the right column and the bottom row are missing; the
    // column starts at y - 7 because the row has not been added yet.
    write_area(out, source, x + 9, y - 7, z, 1, view_rows);
    out.u8(0);
    write_area(out, source, x - 8, y + 7, z, view_columns, 1);
    return out.take();
}

Bytes square_message(WirePosition at, const WireSquare& things) {
    base::ByteWriter out;
    out.u8(0x69);
    write_position(out, at);
    for (const WireThing& thing : things) write_thing(out, thing);
    // A marker counting no further squares ends the list; for an empty square it is the whole
    // content.
    out.u16(0xFF00);
    return out.take();
}

Bytes add_thing_message(WirePosition at, std::uint8_t stack, const WireThing& thing) {
    return placed_thing_message(0x6A, at, stack, thing);
}

Bytes transform_thing_message(WirePosition at, std::uint8_t stack, const WireThing& thing) {
    return placed_thing_message(0x6B, at, stack, thing);
}

Bytes remove_thing_message(WirePosition at, std::uint8_t stack) {
    base::ByteWriter out;
    out.u8(0x6C);
    write_position(out, at);
    out.u8(stack);
    return out.take();
}

// The creature is not named, only its place, so `from` and `stack` must be those it had before the
// move.
Bytes move_creature_message(WirePosition from, std::uint8_t stack, WirePosition to) {
    base::ByteWriter out;
    out.u8(0x6D);
    write_position(out, from);
    out.u8(stack);
    write_position(out, to);
    return out.take();
}

}  // namespace kemu::testserver::mapwire
