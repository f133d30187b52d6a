#include "game/map_description.hpp"

#include <algorithm>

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

// Removes the tiles of `count` squares of column x from y down, those of them that lie on the map.
void remove_column_run(world::WorldMap& map, std::int64_t x, std::int64_t y, int count, int floor) {
    const std::int64_t first = std::max<std::int64_t>(y, 0);
    const std::int64_t last = std::min<std::int64_t>(y + count - 1, 0xFFFF);
    if (first > last) return;
    map.remove_column(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last),
                      static_cast<std::uint8_t>(floor));
}

}  // namespace

protocol::Result<int> read_floor_block(world::WorldMap& map, protocol::InputMessage& message, const dat::Things& things,
                                       CreatureNames& names, const FloorBlock& block, int skip) {
    const bool floor_kept = world::is_map_floor(block.floor);
    // One square's entries, read and then handed to the map; kept across squares and calls so that a
    // square costs no allocation (the network thread reads one message at a time).
    thread_local std::vector<world::StackEntry> entries;
    const opcodes::CountedItems counted(things);
    for (int i = 0; i < block.width; ++i) {
        const std::int64_t x = std::int64_t{block.x0} + block.offset + i;
        const std::int64_t column_y = std::int64_t{block.y0} + block.offset;
        const bool column_kept = floor_kept && x >= 0 && x <= 0xFFFF;
        // Built once per column and passed whole: a position assembled field by field for each call
        // made every square wait on its own partial stores.
        world::Position square{static_cast<std::uint16_t>(x), 0, static_cast<std::uint8_t>(block.floor)};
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
                if (column_kept) remove_column_run(map, x, column_y + j, run, block.floor);
                skip -= run;
                j += run;
                continue;
            }
            // 3. A square with things, up to its end marker, whose count is the next run of empty squares.
            entries.clear();
            skip = KEMU_TRY(read_square(message, things, counted, names, entries, first)) & 0xFF;
            const std::int64_t y = column_y + j;
            ++j;
            if (!column_kept || y < 0 || y > 0xFFFF) {
                for (world::StackEntry e : entries) world::release_entry(e);
                continue;
            }
            for (world::StackEntry e : entries)
                if (e.is_creature()) remove_described_creature(map, e.creature().id);
            square.y = static_cast<std::uint16_t>(y);
            map.adopt_square(square, entries);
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
