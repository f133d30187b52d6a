/*
 * Reads the map messages and applies them to the state's map. apply checks the opcode and decode
 * picks the handler, which takes its fields from the message in wire order and then changes the
 * map. Order between messages matters: move_creature shifts the centre and records the previous
 * square when the player moves, and the scrolls and floor changes that follow work out their
 * rectangles from those two. Handlers that can take creatures off the map then have the state
 * forget the absent ones. moved_creature_index serves both the move itself and move_lost_step, so
 * the two agree on which creature is meant.
 */
#include "game/opcodes/map.hpp"

#include <vector>

#include <spdlog/spdlog.h>

#include "base/try.hpp"
#include "game/map_description.hpp"
#include "game/motion.hpp"
#include "game/opcodes/things.hpp"

namespace kemu::game::opcodes::map {

namespace {

using protocol::InputMessage;
using world::Position;
using world::WorldMap;

// In a single square's description, a u16 below this value begins another thing; this value or a
// higher one ends the square.
constexpr std::uint16_t end_marker = 0xFF00;

// What a decoder needs besides the message; `map` is the state's map or a scratch map.
struct Reading {
    // References, so copies of a Reading passed by value still advance the same message.
    InputMessage& message;
    const dat::Things& things;
    CreatureNames& names;
};

// The previous square's x and y when the player has moved, else the centre's.
struct Origin {
    // Signed and wide, so that x - 8 near the map's edge goes below zero instead of wrapping.
    std::int32_t x = 0;
    std::int32_t y = 0;
};

Origin previous_or_centre(const GameState& state, const WorldMap& map) {
    const Position p = state.previous_position.value_or(map.centre);
    return {p.x, p.y};
}

protocol::Result<void> area(Reading r, WorldMap& map, std::int32_t x0, std::int32_t y0, int width, int height,
                            std::uint8_t z) {
    return read_map(map, r.message, r.things, r.names, x0, y0, z, width, height);
}

// A block per floor, the skip count carried from one to the next; the count left is dropped.
protocol::Result<void> floor_blocks(Reading r, WorldMap& map, std::int32_t x0, std::int32_t y0,
                                    const std::vector<std::pair<int, std::int32_t>>& floors_and_offsets) {
    int skip = 0;
    for (const auto& [floor, offset] : floors_and_offsets) {
        const FloorBlock block{x0, y0, floor, world::view_columns, world::view_rows, offset};
        skip = KEMU_TRY(read_floor_block(map, r.message, r.things, r.names, block, skip));
    }
    return {};
}

// A map to read into when the state has none yet; its reads are dropped.
WorldMap scratch_map() { return WorldMap(Position{0, 0, 7}); }

// Reads into a new map and stores it only once the whole description is in, so a failed read
// leaves the old map in place. A centre at (100, 100) has its top-left square at (92, 94).
protocol::Result<void> full_map(Reading r, GameState& state) {
    const Position at = KEMU_TRY(motion::read_position(r.message));
    WorldMap fresh(at);
    KEMU_TRY(area(r, fresh, std::int32_t{at.x} - 8, std::int32_t{at.y} - 6, world::view_columns, world::view_rows, at.z));
    if (!world::is_map_floor(at.z)) {
        // No map can stand there: its description is read like any other, so the frame goes on, and
        // dropped; the old map stays.
        spdlog::warn("kemu_game::opcodes::map: 0x64 centred off the map's floors, skipped centre={}", world::to_string(at));
        return {};
    }
    // The trimming is done on the new map before it is stored; the state's creatures are checked
    // last, when the new map is already the state's.
    fresh.remove_unaware_creatures(at);
    fresh.prune();
    state.world = std::move(fresh);
    state.forget_absent_creatures();
    return {};
}

protocol::Result<void> scroll(std::uint8_t opcode, Reading r, GameState& state) {
    WorldMap scratch = scratch_map();
    WorldMap& map = state.world ? *state.world : scratch;
    const Position c = map.centre;
    const Origin p = previous_or_centre(state, map);
    const std::int32_t cx = c.x, cy = c.y;
    // Rows take x from the previous square and columns take both coordinates from the centre,
    // which is how a diagonal step is covered by two messages. From (100, 100) to (101, 99), the
    // north row starts at (92, 93) and the east column at (110, 93). Mixing up the two origins
    // would shift the row by one square.
    switch (opcode) {
        case 0x65: KEMU_TRY(area(r, map, p.x - 8, cy - 6, world::view_columns, 1, c.z)); break;
        case 0x66: KEMU_TRY(area(r, map, cx + 9, cy - 6, 1, world::view_rows, c.z)); break;
        case 0x67: KEMU_TRY(area(r, map, p.x - 8, cy + 7, world::view_columns, 1, c.z)); break;
        default: KEMU_TRY(area(r, map, cx - 8, cy - 6, 1, world::view_rows, c.z)); break;
    }
    state.forget_absent_creatures();
    return {};
}

protocol::Result<void> single_square(Reading r, GameState& state) {
    const Position at = KEMU_TRY(motion::read_position(r.message));
    world::Tile tile;
    while (KEMU_TRY(r.message.peek_u16()) < end_marker) tile.push_back(KEMU_TRY(parse_thing(r.message, r.things, r.names)));
    // Takes the end marker, which the peek left unread. The peek has already shown that two bytes
    // are there, so the result needs no check.
    r.message.get_u16();
    if (state.world && world::is_map_floor(at.z)) {
        // Must come before insert_tile, which is handed the tile by move and leaves nothing here
        // to look creatures up in.
        remove_described_creatures(*state.world, tile);
        state.world->insert_tile(at, std::move(tile));
    }
    state.forget_absent_creatures();
    return {};
}

struct PlacedThing {
    Position at;
    std::uint8_t stack = 0;
    world::Thing thing;
};

// The layout shared by adding and transforming: position, stack byte, thing. It is read in full
// before the callers decide whether to use it, so a skipped thing still leaves the message at the
// next opcode.
protocol::Result<PlacedThing> read_placed_thing(Reading r) {
    PlacedThing placed;
    placed.at = KEMU_TRY(motion::read_position(r.message));
    placed.stack = KEMU_TRY(r.message.get_u8());
    placed.thing = KEMU_TRY(parse_thing(r.message, r.things, r.names));
    return placed;
}

protocol::Result<void> add_thing(Reading r, GameState& state) {
    PlacedThing placed = KEMU_TRY(read_placed_thing(r));
    if (!state.world || !world::is_map_floor(placed.at.z)) return {};
    WorldMap& map = *state.world;
    // A turn carries only an id and a direction, so it changes the creature already standing there
    // and nothing is added.
    if (const auto* turn = std::get_if<world::CreatureTurn>(&placed.thing)) {
        map.turn_creature(placed.at, turn->id, turn->direction);
        return {};
    }
    // Taken off by id first, so that a creature the map already has is not held twice. The pointer
    // looks into placed.thing and must be used before the move on the next line.
    if (const auto* c = std::get_if<world::Creature>(&placed.thing)) map.remove_creature(c->id);
    map.add_thing(placed.at, placed.stack, std::move(placed.thing));
    return {};
}

protocol::Result<void> transform_thing(Reading r, GameState& state) {
    PlacedThing placed = KEMU_TRY(read_placed_thing(r));
    if (!state.world || !world::is_map_floor(placed.at.z)) return {};
    WorldMap& map = *state.world;
    if (const auto* turn = std::get_if<world::CreatureTurn>(&placed.thing)) {
        map.turn_creature(placed.at, turn->id, turn->direction);
        return {};
    }
    const auto removed = map.remove_thing(placed.at, placed.stack);
    map.add_thing(placed.at, placed.stack, std::move(placed.thing));
    // Asked only after the new thing is in: if that is the same creature, it is on the map again
    // and not absent.
    if (const auto* gone = removed ? std::get_if<world::Creature>(&*removed) : nullptr) state.forget_if_absent(gone->id);
    return {};
}

protocol::Result<void> remove_thing(Reading r, GameState& state) {
    const Position at = KEMU_TRY(motion::read_position(r.message));
    const std::uint8_t stack = KEMU_TRY(r.message.get_u8());
    if (!state.world) return {};
    const auto removed = state.world->remove_thing(at, stack);
    if (const auto* gone = removed ? std::get_if<world::Creature>(&*removed) : nullptr) state.forget_if_absent(gone->id);
    return {};
}

std::string optional_index_text(std::optional<std::size_t> index) {
    return index ? fmt::format("Some({})", *index) : std::string("None");
}

// Reads the whole body, finds the creature through moved_creature_index and moves it. Only a move
// of the player's own creature also shifts the centre.
protocol::Result<void> move_creature(Reading r, GameState& state) {
    const Position from = KEMU_TRY(motion::read_position(r.message));
    const std::uint8_t from_stack = KEMU_TRY(r.message.get_u8());
    const Position to = KEMU_TRY(motion::read_position(r.message));
    const auto facing = motion::facing_from_delta({from.x, from.y}, {to.x, to.y});
    if (!state.world || !world::is_map_floor(from.z) || !world::is_map_floor(to.z)) return {};
    WorldMap& map = *state.world;

    const world::TileView* t = map.tile(from);
    const std::optional<std::size_t> index = moved_creature_index(map, from, from_stack, state.player_id);
    // True both when no creature was found and when the fallback chose another index. With a
    // fallback the move is logged and still carried out; without one it stops after the warning.
    if (index != from_stack) {
        // Where the client has the player and what it holds on the square tell a lost move from a stack read apart.
        std::string creatures;
        if (t != nullptr) {
            for (std::size_t i = 0; i < t->size(); ++i) {
                if (t->entries()[i].is_creature()) creatures += fmt::format(" {}:{:#x}", i, t->entries()[i].creature().id);
            }
        }
        spdlog::warn("kemu_game::opcodes::map: 0x6D oldStackPos does not name a creature old={} old_stack={} new={} "
                     "fallback={} centre={} square_size={} creatures=[{}]",
                     world::to_string(from), from_stack, world::to_string(to), optional_index_text(index),
                     world::to_string(map.centre), t != nullptr ? t->size() : 0, creatures);
        if (!index) return {};
    }
    // The tile pointer can't be null here, since an index is found only on an existing square. The
    // id is copied before the move, which changes the square that t points at.
    const std::uint32_t id = t->entries()[*index].creature().id;
    if (!map.move_creature(from, *index, to, facing, r.things)) return {};
    if (id == state.player_id) {
        // The centre moves first, as the trimming is done around the new square. Setting
        // previous_position along with it gives the next scroll or floor change its origin.
        map.centre = to;
        map.remove_unaware_creatures(to);
        map.prune();
        state.forget_absent_creatures();
        state.previous_position = from;
    }
    return {};
}

protocol::Result<void> floor_up(Reading r, GameState& state) {
    WorldMap scratch = scratch_map();
    WorldMap& map = state.world ? *state.world : scratch;
    const std::uint8_t z = map.centre.z;
    const Origin p = previous_or_centre(state, map);
    // The centre already has the new floor here. Each offset is the floor left minus the floor
    // described: arriving on 7 from 8, floor 5 gets 8 - 5 = 3 and floor 0 gets 8; otherwise it is
    // (z + 1) - (z - 2) = 3.
    if (z == 7) {
        KEMU_TRY(floor_blocks(r, map, p.x - 8, p.y - 6, {{5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 7}, {0, 8}}));
    } else {
        // Below floor 2 the floor number wraps on a byte (254, 255): its bytes are read, nothing kept.
        KEMU_TRY(floor_blocks(r, map, p.x - 8, p.y - 6, {{std::uint8_t(z - 2), 3}}));
    }
    // One byte stands before each of the two strips and is dropped unread. With the previous
    // square at (100, 100), the column starts at (92, 95) and the row at (92, 94).
    KEMU_TRY(r.message.get_u8());
    KEMU_TRY(area(r, map, p.x - 8, p.y - 5, 1, world::view_rows, z));
    KEMU_TRY(r.message.get_u8());
    KEMU_TRY(area(r, map, p.x - 8, p.y - 6, world::view_columns, 1, z));
    map.remove_unaware_creatures(map.centre);
    map.prune();
    state.forget_absent_creatures();
    return {};
}

protocol::Result<void> floor_down(Reading r, GameState& state) {
    WorldMap scratch = scratch_map();
    WorldMap& map = state.world ? *state.world : scratch;
    std::int32_t x = 0, y = 0;
    std::uint8_t z = map.centre.z;
    if (z == 7) {
        // The player's creature was taken off floor 7 rather than moved: the centre is still there.
        x = map.centre.x;
        y = map.centre.y;
        KEMU_TRY(floor_blocks(r, map, x - 8, y - 6, {{8, -1}, {9, -2}, {10, -3}}));
        // Nothing else moves the centre down in this case, so it is done here, before the strips
        // are read for floor 8 and the map is trimmed around the centre.
        map.centre.z = 8;
        z = 8;
    } else {
        const Origin p = previous_or_centre(state, map);
        x = p.x;
        y = p.y;
        if (std::uint8_t(z + 2) < 14) KEMU_TRY(floor_blocks(r, map, x - 8, y - 6, {{std::uint8_t(z + 2), -3}}));
    }
    // As in floor_up, a byte before each strip is dropped. With the origin at (100, 100), the
    // column starts at (109, 93) and the row at (92, 107).
    KEMU_TRY(r.message.get_u8());
    KEMU_TRY(area(r, map, x + 9, y - 7, 1, world::view_rows, z));
    KEMU_TRY(r.message.get_u8());
    KEMU_TRY(area(r, map, x - 8, y + 7, world::view_columns, 1, z));
    map.remove_unaware_creatures(map.centre);
    map.prune();
    state.forget_absent_creatures();
    return {};
}

// The default stands for 0xBF, as apply lets no other opcode through. An opcode added to the check
// there needs its own case here, or it would be read as a floor change.
protocol::Result<void> decode(std::uint8_t opcode, Reading r, GameState& state) {
    switch (opcode) {
        case 0x64: return full_map(r, state);
        case 0x65:
        case 0x66:
        case 0x67:
        case 0x68: return scroll(opcode, r, state);
        case 0x69: return single_square(r, state);
        case 0x6A: return add_thing(r, state);
        case 0x6B: return transform_thing(r, state);
        case 0x6C: return remove_thing(r, state);
        case 0x6D: return move_creature(r, state);
        case 0xBE: return floor_up(r, state);
        default: return floor_down(r, state);
    }
}

}  // namespace

// The size check comes before the entry is looked at, since the stack byte is the server's and may
// lie past the square's end. A creature at the named index is taken whichever it is, without
// comparing ids.
std::optional<std::size_t> moved_creature_index(const WorldMap& map, Position from, std::uint8_t from_stack,
                                                std::uint32_t player_id) {
    const world::TileView* t = map.tile(from);
    if (t != nullptr && from_stack < t->size() && t->entries()[from_stack].is_creature()) return from_stack;
    return creature_move_fallback(map, from, player_id);
}

// Reads through its own view of the body and changes nothing, so it can be asked before the move
// is applied. The destination is not read.
bool move_lost_step(const GameState& state, std::span<const std::uint8_t> body) {
    InputMessage message = InputMessage::view(body);
    const auto from = motion::read_position(message);
    const auto from_stack = message.get_u8();
    if (!from || !from_stack || !state.world || !world::is_map_floor(from->z)) return false;
    return !moved_creature_index(*state.world, *from, *from_stack, state.player_id);
}

std::optional<std::size_t> creature_move_fallback(const WorldMap& map, Position from, std::uint32_t player_id) {
    const world::TileView* tile = map.tile(from);
    if (tile == nullptr) return std::nullopt;
    const auto entries = tile->entries();
    // On the player's square its creature wins even among several. If it is not there, the search
    // goes on to the rule of the single creature below.
    if (from == map.centre) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].is_creature() && entries[i].creature().id == player_id) return i;
        }
    }
    // A second creature makes the choice ambiguous and ends the search: creatures at 1 and 3 give
    // nothing, one at 2 alone gives 2.
    std::optional<std::size_t> only;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_creature()) continue;
        if (only) return std::nullopt;
        only = i;
    }
    return only;
}

// A foreign opcode is refused before a byte is read, so the message is left as it came. Read
// errors from the handlers are turned into a GameError.
DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state) {
    const bool ours = (opcode >= 0x64 && opcode <= 0x6D) || opcode == 0xBE || opcode == 0xBF;
    if (!ours) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(decode(opcode, Reading{message, things, names}, state), GameError::from_protocol);
    return {};
}

}  // namespace kemu::game::opcodes::map
