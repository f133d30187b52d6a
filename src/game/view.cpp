/*
 * Picks which map things are seen from a centre square and puts them in painting order. Squares
 * are projected onto a grid of cells, each floor shifted diagonally by its distance from the
 * centre's floor. Tiles, effects and missiles are gathered into one list, the cells covered by
 * large corpses are worked out, and a sort by key settles the order. The first floor to show is an
 * argument, which first_visible_floor can supply. The pattern helpers depend only on their
 * arguments, and nothing here keeps state between calls.
 */
#include "game/view.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "game/item_types.hpp"

namespace kemu::game::view {
namespace {

namespace flag = dat::flag;

// Stacking classes of one tile, also used by the drawing order.
enum Class : int {
    ground_class = 0,    // type flag 0 or 1
    bottom_class = 1,    // type flag 2
    common_class = 2,    // any other item, also one without a type
    creature_class = 3,  // creatures, and effects in the drawing order
    top_class = 4,       // type flag 3
    missile_class = 5,
};

// The first matching flag decides, so a type flagged both ground and on-top counts as ground.
int item_class(const dat::ThingType* type) {
    if (type == nullptr) return common_class;
    if (type->has_flag(flag::ground) || type->has_flag(flag::border)) return ground_class;
    if (type->has_flag(flag::on_bottom)) return bottom_class;
    if (type->has_flag(flag::on_top)) return top_class;
    return common_class;
}

std::uint16_t type_elevation(const dat::ThingType* type) {
    return type != nullptr && type->elevation ? *type->elevation : 0;
}

struct Cell {
    std::int64_t column = 0;
    std::int64_t row = 0;
};

// A floor one higher has z smaller by 1 and shifts one column left and one row up: with the centre
// at (100, 100, 7), the square (101, 101, 6) lands on the centre cell too.
Cell cell_of(world::Position p, world::Position centre) {
    const std::int64_t floor_shift = std::int64_t{p.z} - centre.z;
    return {std::int64_t{p.x} - centre.x + floor_shift + centre_column,
            std::int64_t{p.y} - centre.y + floor_shift + centre_row};
}

bool in_grid(Cell c) { return c.column >= 0 && c.column < grid_columns && c.row >= 0 && c.row < grid_rows; }

// The first thing of a tile stops the view upwards when it is a ground, or a flag-2 item that `also`
// (or type flag 14) lets stop it.
bool stops_view(const world::TileView* tile, const dat::Things& things, bool also) {
    if (tile == nullptr || tile->empty()) return false;
    const auto* item = std::get_if<world::Item>(&tile->front());
    if (item == nullptr) return false;
    const dat::ThingType* type = item_type(things, item->id);
    if (type == nullptr) return false;
    if (type->has_flag(flag::ground)) return true;
    return type->has_flag(flag::on_bottom) && (also || type->has_flag(flag::blocks_missiles));
}

// An empty tile can be seen through, a missing one cannot, so first_visible_floor treats absent
// squares as closed.
bool see_through(const world::TileView* tile, const dat::Things& things) {
    if (tile == nullptr) return false;
    return std::none_of(tile->begin(), tile->end(), [&](const world::Thing& thing) {
        const auto* item = std::get_if<world::Item>(&thing);
        return item != nullptr && item_has_flag(things, item->id, flag::blocks_missiles);
    });
}

// Which of two owners of one covered cell wins: the larger column + row, then the larger column.
bool owner_wins(std::pair<std::int64_t, std::int64_t> a, std::pair<std::int64_t, std::int64_t> b) {
    // For (5, 3) against (4, 4) both sums are 8, so column 5 decides.
    return std::pair(a.first + a.second, a.first) > std::pair(b.first + b.second, b.first);
}

// Maps each cell a large lying corpse spreads over to the cell of the tile holding it. The spread
// runs left and up: a 2 by 2 corpse at column 7, row 5 covers (6, 5), (7, 4) and (6, 4).
CoverMap build_cover_map(const world::WorldMap& map, const dat::Things& things, world::Position centre,
                         std::uint8_t first_floor) {
    CoverMap cover;
    map.for_each_tile([&](world::Position p, const world::TileView& tile) {
        if (p.z < first_floor) return;
        const Cell cell = cell_of(p, centre);
        if (!in_grid(cell)) return;
        std::int64_t w = 0, h = 0;
        for (const world::Thing& thing : tile) {
            const auto* item = std::get_if<world::Item>(&thing);
            if (item == nullptr) continue;
            const dat::ThingType* type = item_type(things, item->id);
            if (type == nullptr || !type->has_flag(flag::lying_corpse)) continue;
            // Width and height are maximised separately over the tile, so a 2 by 1 and a 1 by 2
            // corpse together cover a 2 by 2 block.
            w = std::max<std::int64_t>(w, std::max<std::int64_t>(type->width, 1) - 1);
            h = std::max<std::int64_t>(h, std::max<std::int64_t>(type->height, 1) - 1);
        }
        const std::pair owner{cell.column, cell.row};
        for (std::int64_t i = 0; i <= w; ++i) {
            for (std::int64_t j = 0; j <= h; ++j) {
                if (i == 0 && j == 0) continue;
                const auto [it, inserted] = cover.try_emplace(CoverCell{p.z, cell.column - i, cell.row - j}, owner);
                // Keeping the larger owner makes the result independent of the order in which
                // tiles are visited.
                if (!inserted && owner_wins(owner, it->second)) it->second = owner;
            }
        }
    });
    return cover;
}

// The sort key of one entry, compared field by field in this order.
using SortKey = std::array<std::int64_t, 11>;

SortKey sort_key(const VisibleThing& entry, const dat::Things& things, std::uint32_t player_id,
                 const std::optional<CellOffset>& player_offset, const CreatureOffsets& creature_offsets,
                 const CoverMap& cover) {
    int plain = creature_class;
    bool is_effect = false;
    bool is_player = false;
    Cell order{entry.column, entry.row};
    if (const auto* item = std::get_if<VisibleItem>(&entry.what)) {
        plain = item_class(item_type(things, item->id));
    } else if (const auto* creature = std::get_if<VisibleCreature>(&entry.what)) {
        is_player = creature->id == player_id;
        std::optional<CellOffset> offset;
        // The player takes only player_offset; creature_offsets is not consulted for that id.
        if (is_player) {
            offset = player_offset;
        } else if (const auto it = creature_offsets.find(creature->id); it != creature_offsets.end()) {
            offset = it->second;
        }
        if (offset) order = {order.column + offset->first, order.row + offset->second};
    } else if (std::holds_alternative<VisibleEffect>(entry.what)) {
        is_effect = true;
    } else {
        plain = missile_class;
    }

    // Creatures, effects and top items standing in a covered cell are ordered with the cell's owner.
    bool covered = false;
    // Saved after the offset and before an owner replaces it, so things sharing one owner are
    // still ordered by where they stand.
    Cell own = order;
    if (plain == creature_class || plain == top_class) {
        if (const auto it = cover.find(CoverCell{entry.floor, order.column, order.row}); it != cover.end()) {
            covered = true;
            order = {it->second.first, it->second.second};
        }
    }
    // Within a floor all ground is painted first and missiles last, so the ground of a later cell
    // cannot paint over an item of an earlier one.
    const std::int64_t band = plain == ground_class ? 0 : plain == missile_class ? 2 : 1;
    // Smaller keys are painted first; negating the floor puts floor 8 before floor 7. A creature
    // at (6, 5) covered from (7, 5) gets sum 12, column 7, class 2, covered 1: after the owner's
    // ordinary items, which have covered 0, and before its uncovered creatures of class 3. The
    // last fields put effects after creatures and the player after other creatures.
    return {
        -std::int64_t{entry.floor},
        band,
        order.column + order.row,
        order.column,
        covered ? common_class : plain,
        covered ? 1 : 0,
        covered ? own.column + own.row : 0,
        covered ? own.column : 0,
        plain,
        is_effect ? 1 : 0,
        is_player ? 1 : 0,
    };
}

}  // namespace

// The floor takes part because the same column and row can be covered on several floors.
std::size_t CoverCellHash::operator()(const CoverCell& c) const noexcept {
    std::size_t h = std::hash<std::int64_t>{}(c.column);
    h = h * 1000003u ^ std::hash<std::int64_t>{}(c.row);
    return h * 31u ^ c.floor;
}

// Starts from the lowest floor number the centre allows and raises it at whatever blocks the view.
// A centre at z 7 or less starts at 0, z 9 and 10 at 8, z 12 at 10. At z 8 the start is already 8,
// so the loops do not run.
std::uint8_t first_visible_floor(const world::WorldMap& map, const dat::Things& things, world::Position centre) {
    const int z = centre.z;
    int first = z <= 7 ? 0 : std::max(z, 10) - 2;
    for (int dx = -1; dx <= 1 && first < z; ++dx) {
        for (int dy = -1; dy <= 1 && first < z; ++dy) {
            const int px = centre.x + dx;
            const int py = centre.y + dy;
            if (px < 0 || px > 65535 || py < 0 || py > 65535) continue;
            const bool open = see_through(map.tile({std::uint16_t(px), std::uint16_t(py), centre.z}), things);
            // The centre always; the four orthogonal neighbours when one can see through them; never the diagonals.
            const bool examined = (dx == 0 && dy == 0) || (std::abs(dx) != std::abs(dy) && open);
            if (!examined) continue;
            // The bound uses the current first, so later squares look only at floors still visible
            // and first can only rise, at most to z.
            for (int i = 1; z - i >= first; ++i) {
                // Coordinates grow with i, so once outside the 16-bit range they stay outside;
                // unchecked, the casts below would wrap to the opposite map edge.
                if (px + i > 65535 || py + i > 65535) break;
                const auto f = static_cast<std::uint8_t>(z - i);
                const world::TileView* above = map.tile({std::uint16_t(px), std::uint16_t(py), f});
                // By cell_of this square shares the grid cell of (px, py) on the centre's floor,
                // so it is drawn over it.
                const world::TileView* diagonal = map.tile({std::uint16_t(px + i), std::uint16_t(py + i), f});
                // A flag-2 item that lets missiles through stops the straight view only over a
                // closed square, and the diagonal view only over an open one. From z 7, a hit at i
                // = 2 is on floor 5, so first becomes 6.
                if (stops_view(above, things, !open) || stops_view(diagonal, things, open)) {
                    first = f + 1;
                    break;
                }
            }
        }
    }
    return static_cast<std::uint8_t>(std::clamp(first, 0, 15));
}

std::vector<VisibleThing> visible_things_with_overlays(const world::WorldMap& map, const dat::Things& things,
                                                       std::uint32_t player_id,
                                                       std::optional<CellOffset> player_offset,
                                                       const CreatureOffsets& creature_offsets,
                                                       world::Position centre, std::uint8_t first_floor,
                                                       std::span<const world::Position> effects,
                                                       std::span<const world::Position> missiles) {
    std::vector<VisibleThing> list;
    // 1. The tiles inside the grid, each in its stacking order.
    map.for_each_tile([&](world::Position p, const world::TileView& tile) {
        if (p.z < first_floor) return;
        const Cell cell = cell_of(p, centre);
        if (in_grid(cell)) append_native_tile(list, p, tile, things, cell.column, cell.row);
    });
    // 2. Effects inside the grid stand as high as the items under them.
    for (std::size_t k = 0; k < effects.size(); ++k) {
        const world::Position p = effects[k];
        const Cell cell = cell_of(p, centre);
        if (p.z < first_floor || !in_grid(cell)) continue;
        const world::TileView* tile = map.tile(p);
        // The entry keeps the index k, so it has meaning only together with the span passed in.
        list.push_back({VisibleEffect{k}, cell.column, cell.row, p,
                        tile != nullptr ? tile_elevation(*tile, things) : std::uint16_t{0}, p.z});
    }
    // 3. Missiles fly between squares, so the grid does not limit them.
    for (std::size_t k = 0; k < missiles.size(); ++k) {
        const world::Position p = missiles[k];
        if (p.z < first_floor) continue;
        // With column and row 0, missiles on one floor have equal keys and are painted in the
        // order given.
        list.push_back({VisibleMissile{k}, 0, 0, p, 0, p.z});
    }
    // 4. and 5. Painter's order, with the cells that large lying things spread over.
    const CoverMap cover = build_cover_map(map, things, centre, first_floor);
    sort_native_things(list, things, player_id, player_offset, creature_offsets, cover);
    return list;
}

namespace {

// Serves both TileView and Tile, of which it needs only size() and indexing. Sorts one tile's
// things and gives each the height of what lies under it.
template <typename Things>
void append_native_things(std::vector<VisibleThing>& list, world::Position position, const Things& tile,
                          const dat::Things& things, std::int64_t column, std::int64_t row) {
    struct Entry {
        int cls = 0;
        std::size_t stack_index = 0;
        const dat::ThingType* type = nullptr;
        const world::Thing* thing = nullptr;
    };
    std::vector<Entry> entries;
    entries.reserve(tile.size());
    for (std::size_t i = 0; i < tile.size(); ++i) {
        if (const auto* item = std::get_if<world::Item>(&tile[i])) {
            const dat::ThingType* type = item_type(things, item->id);
            entries.push_back({item_class(type), i, type, &tile[i]});
        } else if (std::holds_alternative<world::Creature>(tile[i])) {
            entries.push_back({creature_class, i, nullptr, &tile[i]});
        }
    }
    // Ordinary items lie newest first (the server's stack index counts from the bottom); every other class
    // keeps the stack order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.cls != b.cls) return a.cls < b.cls;
        // Ordinary items at stack 2, 3 and 5 come out as 5, 3, 2, while grounds at 0 and 1 stay in
        // that order.
        return a.cls == common_class ? a.stack_index > b.stack_index : a.stack_index < b.stack_index;
    });
    std::uint16_t elevation = 0;
    for (const Entry& e : entries) {
        VisibleThing v;
        if (const auto* item = std::get_if<world::Item>(e.thing)) {
            v.what = VisibleItem{item->id, item->count};
        } else {
            const auto& c = std::get<world::Creature>(*e.thing);
            v.what = VisibleCreature{c.id,           c.direction,     c.outfit.look_type, c.outfit.look_item,
                                     c.outfit.head, c.outfit.body,   c.outfit.legs,      c.outfit.feet,
                                     c.outfit.addons};
        }
        v.column = column;
        v.row = row;
        v.position = position;
        // Top items sort last in the tile and always get 0, so the height they add afterwards
        // affects nothing.
        v.elevation = e.cls == top_class ? 0 : elevation;
        v.floor = position.z;
        list.push_back(std::move(v));
        // Added in 32 bits so the sum cannot wrap before the cap. Creatures have a null type and
        // add 0, so several on one square stand equally high.
        const std::uint32_t raised = std::uint32_t{elevation} + type_elevation(e.type);
        elevation = static_cast<std::uint16_t>(std::min<std::uint32_t>(raised, max_elevation));
    }
}

}  // namespace

void append_native_tile(std::vector<VisibleThing>& list, world::Position position, const world::TileView& tile,
                        const dat::Things& things, std::int64_t column, std::int64_t row) {
    append_native_things(list, position, tile, things, column, row);
}

void append_native_tile(std::vector<VisibleThing>& list, world::Position position, const world::Tile& tile,
                        const dat::Things& things, std::int64_t column, std::int64_t row) {
    append_native_things(list, position, tile, things, column, row);
}

// Builds every key once before any entry is moved, since sort_key reads the entries, then sorts
// the keys with their list positions.
void sort_native_things(std::vector<VisibleThing>& list, const dat::Things& things, std::uint32_t player_id,
                        std::optional<CellOffset> player_offset, const CreatureOffsets& creature_offsets,
                        const CoverMap& cover) {
    std::vector<std::pair<SortKey, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        keyed.emplace_back(sort_key(list[i], things, player_id, player_offset, creature_offsets, cover), i);
    }
    // The list position is the last part of the key, so equal keys keep their order.
    std::sort(keyed.begin(), keyed.end());
    std::vector<VisibleThing> sorted;
    sorted.reserve(list.size());
    for (const auto& [key, i] : keyed) sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

// Gives pattern column and row for a pile: 3 gives (2, 0), 7 gives (0, 1), 30 gives (2, 1), and 50
// or more gives (3, 1). A count of 0 looks like 1.
std::pair<std::size_t, std::size_t> stack_pattern(std::uint8_t count) {
    if (count <= 1) return {0, 0};
    if (count <= 4) return {count - 1u, 0};
    if (count <= 9) return {0, 1};
    if (count <= 24) return {1, 1};
    if (count <= 49) return {2, 1};
    return {3, 1};
}

std::uint8_t fluid_pattern(std::uint8_t subtype) {
    static constexpr std::array<std::uint8_t, 17> table{1, 7, 3, 3, 2, 4, 3, 5, 6, 7, 2, 5, 3, 5, 6, 3, 3};
    // The table starts at subtype 1; testing for 0 first keeps the index from going below it.
    return subtype == 0 || subtype > table.size() ? 0 : table[subtype - 1];
}

std::tuple<std::size_t, std::size_t, std::size_t> item_pattern(world::Position position, std::uint8_t count,
                                                               const dat::ThingType& type, bool hook_south,
                                                               bool hook_east) {
    // Raised to at least 1 because these serve as divisors below.
    const std::size_t px = std::max<std::size_t>(type.pattern_x, 1);
    const std::size_t py = std::max<std::size_t>(type.pattern_y, 1);
    const std::size_t pz = std::max<std::size_t>(type.pattern_z, 1);
    if (type.has_flag(flag::stackable) && type.pattern_x == 4 && type.pattern_y == 2) {
        const auto [x, y] = stack_pattern(count);
        return {x, y, 0};
    }
    if (type.has_flag(flag::hangable)) {
        // The south hook is tried first, and a pattern too narrow for its hook falls through to
        // column 0.
        if (hook_south && px >= 2) return {1, 0, 0};
        if (hook_east && px >= 3) return {2, 0, 0};
        return {0, 0, 0};
    }
    if (type.has_flag(flag::fluid_container) || type.has_flag(flag::splash)) {
        const std::size_t t = fluid_pattern(count);
        // No table value exceeds 7, so y is 0 or 1 and one subtraction brings it under py. Subtype
        // 2 gives t = 7: column 3, row 1 in a 4 by 2 pattern, but row 0 when there is only one
        // row.
        std::size_t y = t / 4;
        if (y >= py) y -= py;
        return {(t % 4) % px, y, 0};
    }
    // The pattern repeats across the map: x 1001 with a pattern width of 4 picks column 1.
    return {position.x % px, position.y % py, position.z % pz};
}

// Sums all items of the tile, top ones included, while append_native_things gives each thing only
// the height below it.
std::uint16_t tile_elevation(const world::TileView& tile, const dat::Things& things) {
    std::uint32_t sum = 0;
    for (const world::Thing& thing : tile) {
        if (const auto* item = std::get_if<world::Item>(&thing)) {
            sum = std::min<std::uint32_t>(sum + type_elevation(item_type(things, item->id)), max_elevation);
        }
    }
    return static_cast<std::uint16_t>(sum);
}

// Row 0 is always listed; row r follows when bit r - 1 of addons is set, so 3 rows with addons 2
// give 0 and 2. Rows past 8 have no bit and are left out.
std::vector<std::size_t> outfit_addon_rows(std::uint8_t rows, std::uint8_t addons) {
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < std::max<std::size_t>(rows, 1); ++r) {
        if (r == 0 || (r <= 8 && ((addons >> (r - 1)) & 1u) != 0)) out.push_back(r);
    }
    return out;
}

}  // namespace kemu::game::view
