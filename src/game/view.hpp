#pragma once
// From the known world to an ordered list of things to draw: which floors above the centre are hidden,
// every item, creature, magic effect and missile inside the visible grid, each tile's stacking order with
// the elevation every thing stands at, and the painter's order of the whole list. Nothing here draws; the
// world scene walks the list and places the sprites. Runs on the UI thread against the UI copy of the game
// state, keeps no state and allocates only its results and one temporary map.
//
// The visible grid is 18 x 14 cells with the centre at cell (8, 6); a square (x, y, z) lies in column
// x - cx + (z - cz) + 8 and row y - cy + (z - cz) + 6, so each floor below the centre shifts one cell
// right and down.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "dat/things.hpp"
#include "game/world.hpp"

namespace kemu::game::view {

inline constexpr std::int64_t grid_columns = 18;
inline constexpr std::int64_t grid_rows = 14;
inline constexpr std::int64_t centre_column = 8;
inline constexpr std::int64_t centre_row = 6;
// The highest a stack of items raises what stands on it, in pixels.
inline constexpr std::uint16_t max_elevation = 24;

struct VisibleItem {
    std::uint16_t id = 0;
    std::uint8_t count = 0;  // count or sub-type
    bool operator==(const VisibleItem&) const = default;
};

// A creature with a copy of the parts of its outfit the drawing needs.
struct VisibleCreature {
    std::uint32_t id = 0;
    std::uint8_t direction = 0;
    std::uint16_t look_type = 0;
    std::uint16_t look_item = 0;
    std::uint8_t head = 0, body = 0, legs = 0, feet = 0;
    std::uint8_t addons = 0;
    bool operator==(const VisibleCreature&) const = default;
};

// Index into the ambient animator's list of live effects, resp. live missiles.
struct VisibleEffect {
    std::size_t index = 0;
    bool operator==(const VisibleEffect&) const = default;
};
struct VisibleMissile {
    std::size_t index = 0;
    bool operator==(const VisibleMissile&) const = default;
};

// One entry of the draw list.
struct VisibleThing {
    std::variant<VisibleItem, VisibleCreature, VisibleEffect, VisibleMissile> what;
    std::int64_t column = 0;  // cell in the visible grid; (0, 0) for a missile
    std::int64_t row = 0;
    world::Position position;    // of the tile
    std::uint16_t elevation = 0;  // pixel rise, 0 to 24
    std::uint8_t floor = 0;
    bool operator==(const VisibleThing&) const = default;
};

// Cell offsets (column, row) of walking creatures: the walk animator's draw cells.
using CellOffset = std::pair<std::int32_t, std::int32_t>;
using CreatureOffsets = std::unordered_map<std::uint32_t, CellOffset>;

// Cells that an item spreading over its neighbours (type flag 26) covers, with the cell of the tile that
// owns them; things standing in a covered cell are ordered with the owner.
struct CoverCell {
    std::uint8_t floor = 0;
    std::int64_t column = 0;
    std::int64_t row = 0;
    bool operator==(const CoverCell&) const = default;
};
struct CoverCellHash {
    std::size_t operator()(const CoverCell& c) const noexcept;
};
using CoverMap = std::unordered_map<CoverCell, std::pair<std::int64_t, std::int64_t>, CoverCellHash>;

// The topmost floor to draw (0 to 15): roofs and floors above the centre and its open neighbours hide
// everything from them upwards.
std::uint8_t first_visible_floor(const world::WorldMap& map, const dat::Things& things, world::Position centre);

// Every thing to draw in drawing order: the known tiles from `first_floor` down inside the grid, the live
// effects (indexes into `effects`) and missiles (indexes into `missiles`).
std::vector<VisibleThing> visible_things_with_overlays(const world::WorldMap& map, const dat::Things& things,
                                                       std::uint32_t player_id,
                                                       std::optional<CellOffset> player_offset,
                                                       const CreatureOffsets& creature_offsets,
                                                       world::Position centre, std::uint8_t first_floor,
                                                       std::span<const world::Position> effects,
                                                       std::span<const world::Position> missiles);

// Appends one tile's items and creatures in stacking order, each at its elevation; a square of the map
// or a tile value.
void append_native_tile(std::vector<VisibleThing>& list, world::Position position, const world::TileView& tile,
                        const dat::Things& things, std::int64_t column, std::int64_t row);
void append_native_tile(std::vector<VisibleThing>& list, world::Position position, const world::Tile& tile,
                        const dat::Things& things, std::int64_t column, std::int64_t row);

// Sorts the list into painter's order (deeper floors first; grounds of a floor before everything else on
// it; missiles last on their floor). Equal keys keep their list order.
void sort_native_things(std::vector<VisibleThing>& list, const dat::Things& things, std::uint32_t player_id,
                        std::optional<CellOffset> player_offset, const CreatureOffsets& creature_offsets,
                        const CoverMap& cover);

// The pattern column and row of a stack of `count` items: 1, 2, 3, 4, 5-9, 10-24, 25-49, 50 and more (0 as 1).
std::pair<std::size_t, std::size_t> stack_pattern(std::uint8_t count);

// The fluid pattern (column + 4 x row) of a fluid sub-type (1 to 17); 0 for 0 and anything above 17.
std::uint8_t fluid_pattern(std::uint8_t subtype);

// The sprite pattern (x, y, z) of an item: by count for a 4 x 2 stackable, by wall side for a hangable,
// by fluid for a fluid container or splash, else by square. `hook_south` and `hook_east` say whether the
// tile holds an item of type flag 18, resp. 19.
std::tuple<std::size_t, std::size_t, std::size_t> item_pattern(world::Position position, std::uint8_t count,
                                                               const dat::ThingType& type, bool hook_south,
                                                               bool hook_east);

// The summed elevation of the square's items, at most 24.
std::uint16_t tile_elevation(const world::TileView& tile, const dat::Things& things);

// The outfit pattern rows to draw: row 0, and row r (1 to 8) when bit r - 1 of the addon mask is set.
std::vector<std::size_t> outfit_addon_rows(std::uint8_t rows, std::uint8_t addons);

}  // namespace kemu::game::view
