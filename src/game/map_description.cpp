#include "game/map_description.hpp"

#include <algorithm>
#include <optional>

#include "base/try.hpp"
#include "game/opcodes/things.hpp"

namespace kemu::game {

namespace {

constexpr std::uint16_t end_marker = 0xFF00;

}  // namespace

namespace {

// A described creature leaves every tile it stood on; most creatures a description names stand
// nowhere yet, which costs a lookup.
void remove_described_creature(world::WorldMap& map, std::uint32_t id) {
    if (map.has_creature(id)) map.remove_creature(id);
}

}  // namespace

void remove_described_creatures(world::WorldMap& map, std::span<const world::Thing> things) {
    for (const world::Thing& thing : things) {
        if (const auto* c = std::get_if<world::Creature>(&thing)) remove_described_creature(map, c->id);
    }
}

namespace {

// Reads one square's things up to its end marker as map entries, and returns the marker; `code` is the
// first thing's code, which the caller has read. On a read failure the records already made are
// dropped and `entries` is left empty.
protocol::Result<std::uint16_t> read_square(protocol::InputMessage& message, const dat::Things& things,
                                            const opcodes::CountedItems& counted, CreatureNames& names,
                                            std::vector<world::StackEntry>& entries, std::uint16_t code) {
    const auto fail = [&](protocol::ProtocolError error) -> protocol::Result<std::uint16_t> {
        for (world::StackEntry e : entries) world::release_entry(e);
        entries.clear();
        return std::unexpected(error);
    };
    // Each code is read once: an end marker, a creature's code or an item id.
    for (;;) {
        if (code >= end_marker) return code;
        if (code < 0x61 || code > 0x63) {
            // An item, the common thing: its entry is its id and count, no `Thing` on the way.
            world::Item item{code, 0};
            if (counted(item.id)) {
                const auto count = message.get_u8();
                if (!count) return fail(count.error());
                item.count = *count;
            }
            entries.push_back(world::StackEntry::of_item(item));
        } else {
            auto thing = opcodes::parse_thing_after_code(code, message, things, names);
            if (!thing) return fail(thing.error());
            entries.push_back(world::make_entry(std::move(*thing)));
        }
        const auto next = message.get_u16();
        if (!next) return fail(next.error());
        code = *next;
    }
}

// Whether a square is described again as it is (most squares a step scrolls in are): its codes after
// the first (`first`, read by the caller), looked at in the unread bytes without reading them, repeat
// the items `held` holds, count for count, up to an end marker. Then the length of those bytes up to
// the marker, and the marker; else nothing (the bytes are then read as usual). Creatures never match:
// a described creature is a fresh record.
struct Repeated {
    std::size_t length = 0;
    std::uint16_t marker = 0;
};

std::optional<Repeated> repeated_square(std::span<const std::uint8_t> bytes, std::uint16_t first,
                                        std::span<const world::StackEntry> held, const opcodes::CountedItems& counted) {
    std::size_t at = 0;
    std::uint16_t code = first;
    for (const world::StackEntry e : held) {
        if (code >= end_marker || (code >= 0x61 && code <= 0x63) || !e.is_item()) return std::nullopt;
        const world::Item item = e.item();
        if (item.id != code) return std::nullopt;
        std::uint8_t count = 0;
        if (counted(code)) {
            if (at >= bytes.size()) return std::nullopt;
            count = bytes[at++];
        }
        if (count != item.count || bytes.size() - at < 2) return std::nullopt;
        code = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
        at += 2;
    }
    if (code < end_marker) return std::nullopt;
    return Repeated{at, code};
}

// The chunk of the squares a floor block is being read into, looked up once for all of its squares
// the block lists. A change to the map hands back the chunk it leaves (`keep`), or the cursor forgets
// it: a chunk the change cloned or dropped may be freed on another thread.
class ChunkCursor {
public:
    // The stack of square (x, y) on the block's floor, or null when it has no tile. Takes the square
    // as numbers: a position stored field by field and read back whole stalls every square.
    const world::TileView* tile(world::WorldMap& map, std::uint16_t x, std::uint16_t y, std::uint8_t floor) {
        const std::uint32_t chunk = chunk_of(x, y);
        if (!m_known || chunk != m_chunk) {
            m_squares = map.chunk_squares({x, y, floor});
            m_chunk = chunk;
            m_known = true;
        }
        if (m_squares == nullptr) return nullptr;
        const world::TileView& t = m_squares[world::WorldMap::square_in_chunk({x, y, floor})];
        return t.empty() ? nullptr : &t;
    }
    // The squares of the chunk of (x, y) as the map now has them, handed back by the change just made.
    void keep(std::uint16_t x, std::uint16_t y, const world::TileView* squares) {
        m_chunk = chunk_of(x, y);
        m_squares = squares;
        m_known = true;
    }
    void forget() { m_known = false; }

private:
    static std::uint32_t chunk_of(std::uint16_t x, std::uint16_t y) {
        constexpr int side = world::WorldMap::chunk_side;
        return std::uint32_t(x / side) << 16 | std::uint32_t(y / side);
    }

    bool m_known = false;
    std::uint32_t m_chunk = 0;
    const world::TileView* m_squares = nullptr;
};

// Removes the tiles of `count` squares of column x from y down, those of them that lie on the map; true
// when there was one.
bool remove_column_run(world::WorldMap& map, std::int64_t x, std::int64_t y, int count, int floor) {
    const std::int64_t first = std::max<std::int64_t>(y, 0);
    const std::int64_t last = std::min<std::int64_t>(y + count - 1, 0xFFFF);
    if (first > last) return false;
    return map.remove_column(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last),
                      static_cast<std::uint8_t>(floor));
}

}  // namespace

protocol::Result<int> read_floor_block(world::WorldMap& map, protocol::InputMessage& message, const dat::Things& things,
                                       CreatureNames& names, const FloorBlock& block, int skip) {
    const bool floor_kept = world::is_map_floor(block.floor);
    // Squares already there are looked up, to pass over those described again as they are; on a floor
    // the map had nothing of (a full map, mostly), no square can be, and none is looked up.
    const bool floor_held = floor_kept && map.has_floor(static_cast<std::uint8_t>(block.floor));
    // A block wholly inside the run of empty squares carried in, on such a floor (most floors a scroll
    // lists), reads nothing and changes nothing.
    const int squares = block.width * block.height;
    if (skip >= squares && !floor_held) return skip - squares;
    // One square's entries, read and then handed to the map; kept across squares and calls so that a
    // square costs no allocation (the network thread reads one message at a time).
    thread_local std::vector<world::StackEntry> entries;
    const opcodes::CountedItems counted(things);
    ChunkCursor cursor;  // of this block's floor
    const auto floor = static_cast<std::uint8_t>(block.floor);
    for (int i = 0; i < block.width; ++i) {
        const std::int64_t x = std::int64_t{block.x0} + block.offset + i;
        const std::int64_t column_y = std::int64_t{block.y0} + block.offset;
        const bool column_kept = floor_kept && x >= 0 && x <= 0xFFFF;
        const auto column = static_cast<std::uint16_t>(x);
        for (int j = 0; j < block.height;) {
            // 1. A marker empties this square and the squares it counts; any other code is the
            //    square's first thing.
            std::uint16_t first = 0;
            if (skip == 0) {
                first = KEMU_TRY(message.get_u16());
                if (first >= end_marker) skip = (first & 0xFF) + 1;
            }
            // 2. Empty squares come in runs: the part of the run in this column goes at once.
            if (skip > 0) {
                const int run = std::min(skip, block.height - j);
                if (column_kept && remove_column_run(map, x, column_y + j, run, block.floor)) cursor.forget();
                skip -= run;
                j += run;
                continue;
            }
            // 3. A square with things, up to its end marker, whose count is the next run of empty squares.
            entries.clear();
            const std::int64_t y = column_y + j;
            ++j;
            const bool square_kept = column_kept && y >= 0 && y <= 0xFFFF;
            const world::TileView* held =
                square_kept && floor_held ? cursor.tile(map, column, static_cast<std::uint16_t>(y), floor) : nullptr;
            if (held != nullptr) {
                if (const auto repeated = repeated_square(message.rest(), first, held->entries(), counted)) {
                    KEMU_TRY(message.skip(repeated->length));
                    skip = repeated->marker & 0xFF;
                    continue;
                }
            }
            skip = KEMU_TRY(read_square(message, things, counted, names, entries, first)) & 0xFF;
            if (!square_kept) {
                for (world::StackEntry e : entries) world::release_entry(e);
                continue;
            }
            for (world::StackEntry e : entries)
                if (e.is_creature()) remove_described_creature(map, e.creature().id);
            // Passed by reference and read field by field: a position stored field by field and read
            // back whole stalls every square.
            const auto row = static_cast<std::uint16_t>(y);
            const world::TileView* chunk = map.adopt_square(world::Position{column, row, floor}, entries);
            if (floor_held) cursor.keep(column, row, chunk);
        }
    }
    return skip;
}

protocol::Result<void> read_map(world::WorldMap& map, protocol::InputMessage& message, const dat::Things& things,
                                CreatureNames& names, std::int32_t x0, std::int32_t y0, std::uint8_t z, int width,
                                int height) {
    int first = 7, last = 0, step = -1;
    if (z > 7) {
        first = z - 2;
        last = std::min<int>(z, 13) + 2;
        step = 1;
    }
    int skip = 0;
    for (int f = first; step < 0 ? f >= last : f <= last; f += step) {
        const FloorBlock block{x0, y0, f, width, height, int{z} - f};
        skip = KEMU_TRY(read_floor_block(map, message, things, names, block, skip));
    }
    return {};
}

}  // namespace kemu::game
