/*
 * Decides which thing of a square a use, a move, a look or the hover mark acts on, and turns a
 * window point into a map square or a creature. The pickers walk the tile by index and sort its
 * things by the flags of their item types. They answer with indices into that same tile, so a pick
 * means nothing once the tile has changed. The hover mark reuses the use and look pickers. No
 * state is kept here: the caller passes in the tile, types and view.
 */
#include "client/app/map_pick/map_pick.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <tuple>

#include "base/numeric.hpp"
#include "client/frame/frame_ctx.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"
#include "game/motion.hpp"

namespace vandel::app::map_pick {

namespace world = kemu::game::world;
namespace view = kemu::game::view;
using kemu::dat::ThingType;

namespace {

const world::Item* as_item(const world::Thing& thing) { return std::get_if<world::Item>(&thing); }

// The type of an item that has one; creatures and items without a type have none.
const ThingType* item_type(const kemu::dat::Things& types, const world::Thing& thing) {
    const auto* item = as_item(thing);
    return item ? types.get(kemu::dat::ThingCategory::Item, item->id) : nullptr;
}

bool any_flag(const ThingType& t, std::initializer_list<unsigned> flags) {
    return std::ranges::any_of(flags, [&](unsigned f) { return t.has_flag(f); });
}

// True for a null type as well, so a creature passes too; callers must test for an item
// themselves.
bool without_ground_like(const ThingType* t) { return !t || !any_flag(*t, {0, 1, 2, 3}); }

// The thing at i must be an item, since the pointer is not checked.
UsePick use_pick(const Tile& tile, std::size_t i) { return {i, as_item(tile[i])->id}; }

}  // namespace

// ---- What of a square an action acts on

std::optional<std::uint32_t> other_creature_on(const kemu::game::world::TileView& tile, std::uint32_t player) {
    for (const auto& thing : tile) {
        if (const auto* c = std::get_if<kemu::game::world::Creature>(&thing); c && c->id != player) return c->id;
    }
    return std::nullopt;
}

std::optional<UsePick> top_use_thing(const Tile& tile, const kemu::dat::Things& types) {
    // Also protects the code below: on an empty tile size() - 1 would wrap round and tile[0] would
    // not exist.
    if (tile.empty()) return std::nullopt;
    // 1. Forward: the first item one would use (not ground, border or bottom/top decoration) or one that forces use.
    for (std::size_t i = 0; i < tile.size(); ++i) {
        const ThingType* t = item_type(types, tile[i]);
        if (!t) continue;
        const bool plain = !any_flag(*t, {0, 1, 2, 3, 11});
        // Flag 6 forces use, except on a thing with flag 0 that has neither 7 nor 34. Flags {0, 6}
        // are passed over, while {0, 6, 7} are taken.
        const bool forced = t->has_flag(6) && !(t->has_flag(0) && !t->has_flag(7) && !t->has_flag(34));
        if (plain || forced) return use_pick(tile, i);
    }
    // 2. Backward from the top, down to index 1: the first item that is not a splash.
    for (std::size_t i = tile.size() - 1; i >= 1; --i) {
        const ThingType* t = item_type(types, tile[i]);
        if (t && !t->has_flag(11)) return use_pick(tile, i);
    }
    // 3. The bottom item, with or without a type.
    if (as_item(tile[0])) return use_pick(tile, 0);
    return std::nullopt;
}

// Counts past the leading items that have one of the flags 0 to 3 or 31; a creature or an item
// without a type ends the run. A tile of ground and creature gives 1. When everything is skipped
// the answer falls back to 0, which is also the answer for an empty tile, so callers check for
// that.
std::size_t top_look_index(const Tile& tile, const kemu::dat::Things& types) {
    std::size_t count = 0;
    while (count < tile.size()) {
        const ThingType* t = item_type(types, tile[count]);
        if (!t || !any_flag(*t, {0, 1, 2, 3, 31})) break;
        ++count;
    }
    return count == tile.size() ? 0 : count;
}

std::optional<MovePick> top_move_thing(const Tile& tile, const kemu::dat::Things& types) {
    if (tile.empty()) return std::nullopt;
    for (std::size_t i = 0; i < tile.size(); ++i) {
        const auto* item = as_item(tile[i]);
        if (!item) continue;
        const ThingType* t = types.get(kemu::dat::ThingCategory::Item, item->id);
        // Without a type there are no flags to rule the item out, so it is taken as it is.
        if (!t) return MovePick{i, item->id, item->count};
        if (any_flag(*t, {0, 1, 2, 3})) continue;
        // For ground, creature and a flag 13 item, i is 2 and the creature at 1 is picked. For
        // ground and a flag 13 item alone, nothing is. At index 0 there is nothing below, and the
        // item itself is returned.
        if (i > 0 && t->has_flag(13)) {
            // Something that cannot be moved: what lies just below it decides.
            if (as_item(tile[i - 1])) return std::nullopt;
            return MovePick{i - 1, creature_thing_id, 1};
        }
        return MovePick{i, item->id, item->count};
    }
    // Reached when no item decided, for example with a creature standing on bare ground.
    if (const auto c = std::ranges::find_if(tile, [](const world::Thing& t) { return std::holds_alternative<world::Creature>(t); });
        c != tile.end()) {
        return MovePick{static_cast<std::size_t>(c - tile.begin()), creature_thing_id, 1};
    }
    return std::nullopt;
}

std::optional<UsePick> use_with_item_target(const kemu::dat::Things& types, std::uint16_t used, const Tile& tile) {
    const ThingType* u = types.get(kemu::dat::ThingCategory::Item, used);
    // These used items choose their target by the plain use rule. A used item without a type goes
    // on to the passes below, unless its id is one of the two named here.
    if (used == 3180 || used == 3156 || (u && !u->has_flag(7) && !u->has_flag(10))) return top_use_thing(tile, types);
    if (tile.empty()) return std::nullopt;
    for (std::size_t i = 0; i < tile.size(); ++i) {
        // First pass: an item with flag 6 wins wherever it lies, even above one the next pass
        // would take.
        const ThingType* t = item_type(types, tile[i]);
        if (t && t->has_flag(6)) return use_pick(tile, i);
    }
    for (std::size_t i = 0; i < tile.size(); ++i) {
        if (!as_item(tile[i])) continue;
        const ThingType* t = item_type(types, tile[i]);
        if (!without_ground_like(t)) continue;
        // A splash gives way to the item right under it: with ground at 0 and a splash at 1, the
        // ground is picked.
        if (t && t->has_flag(11) && i > 0 && as_item(tile[i - 1])) return use_pick(tile, i - 1);
        return use_pick(tile, i);
    }
    // Only items with one of the flags 0 to 3 are left by now, so the topmost wins. The loop stops
    // at 1 because an unsigned i could not go below 0; index 0 is tried after it.
    for (std::size_t i = tile.size() - 1; i >= 1; --i) {
        if (as_item(tile[i])) return use_pick(tile, i);
    }
    if (as_item(tile[0])) return use_pick(tile, 0);
    return std::nullopt;
}

// ---- Hover mark

namespace {

std::optional<HoverMark> item_mark_at(Position square, const Tile& tile, const kemu::dat::Things& types,
                                      std::size_t i) {
    // Catches the index 0 that the look rule gives for an empty tile.
    if (i >= tile.size()) return std::nullopt;
    const auto* item = as_item(tile[i]);
    if (!item) return std::nullopt;
    const ThingType* t = types.get(kemu::dat::ThingCategory::Item, item->id);
    if (t && t->has_flag(0)) return std::nullopt;
    return ItemMark{square, item->id, i};
}

}  // namespace

std::optional<HoverMark> hover_mark_choice(Position square, const Tile& tile, const kemu::dat::Things& types,
                                           std::size_t use_index) {
    return item_mark_at(square, tile, types, use_index);
}

std::optional<HoverMark> hover_mark_fallback(Position square, const Tile& tile, const kemu::dat::Things& types) {
    return item_mark_at(square, tile, types, top_look_index(tile, types));
}

// The fallback matters when the use rule ends on the ground, which takes no mark. With ground and
// a plain splash on it, use picks index 0, but the look rule gives 1 and the splash is marked.
std::optional<HoverMark> hover_mark_at(Position square, const Tile& tile, const kemu::dat::Things& types) {
    if (const auto use = top_use_thing(tile, types)) {
        if (auto mark = hover_mark_choice(square, tile, types, use->index)) return mark;
    }
    return hover_mark_fallback(square, tile, types);
}

// ---- From a window point to a square

std::optional<Position> square_at_point(const ScreenPickView& v, float px, float py) {
    // 1. The view of the current window, as the frame build lays it out.
    const auto g = frame::view_geometry(v.map_area, v.zoom_level);
    const float s = g.tile;
    // Asked as "not inside", so that a NaN coordinate is refused too.
    if (!(px >= g.view.x && px <= g.view.x + g.view.w && py >= g.view.y && py <= g.view.y + g.view.h)) {
        return std::nullopt;
    }
    // 2. The cell, with the player's glide added back so the point maps to the square drawn under it.
    Position centre = v.centre;
    if (v.predicted_step) {
        // Added in 64 bits and clamped, so a step off the map's edge stays at the edge instead of
        // wrapping to the far side.
        centre.x = static_cast<std::uint16_t>(std::clamp<std::int64_t>(std::int64_t{centre.x} + v.predicted_step->first, 0, 65535));
        centre.y = static_cast<std::uint16_t>(std::clamp<std::int64_t>(std::int64_t{centre.y} + v.predicted_step->second, 0, 65535));
    }
    float wx = 0, wy = 0;
    if (v.player_walk) std::tie(wx, wy) = kemu::game::motion::walk_offset(v.player_walk->first, v.player_walk->second);
    // floor, not a plain cast, sends a point just left of the grid to -1 instead of 0. The glide
    // is in squares: 85 pixels in, with 32 pixel squares, is column 2 at rest, but column 3 with a
    // glide of 0.5.
    const auto c = kemu::base::saturating_cast<std::int32_t>(std::floor((px - g.grid_origin.x + wx * s) / s));
    const auto r = kemu::base::saturating_cast<std::int32_t>(std::floor((py - g.grid_origin.y + wy * s) / s));
    if (c < 0 || c >= view::grid_columns || r < 0 || r >= view::grid_rows) return std::nullopt;
    // 3. The square on the centre's floor; never a wrapped coordinate.
    const std::int64_t X = std::int64_t{c} + centre.x - view::centre_column;
    const std::int64_t Y = std::int64_t{r} + centre.y - view::centre_row;
    if (X < 0 || X > 65535 || Y < 0 || Y > 65535) return std::nullopt;
    const std::uint8_t cz = centre.z;
    // Without types or a map no floor can be examined, so the square on the centre's floor is the
    // answer.
    if (!v.types || !v.map) return Position{static_cast<std::uint16_t>(X), static_cast<std::uint16_t>(Y), cz};

    // 4. From the highest floor drawn down: the first square that shows a floor before anything that hides it.
    const std::uint8_t f0 = v.opacities ? frame::first_drawn_floor(*v.opacities, cz) : cz;
    // Down to floor 7 from 7 or above; deeper, two floors further but not past 15: 8 gives 10, and
    // 14 gives 15.
    const std::uint8_t f1 = std::max<std::uint8_t>(cz <= 7 ? 7 : std::min(cz + 2, 15), cz);
    for (int i = f0; i <= f1; ++i) {
        // Each floor is drawn one square diagonally off the next: from floor 7, the same point on
        // floor 5 is two squares further in both x and y.
        const std::int64_t x = X + cz - i, y = Y + cz - i;
        if (x < 0 || x > 65535 || y < 0 || y > 65535) continue;
        const Position p{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(i)};
        const kemu::game::world::TileView* tile = v.map->tile(p);
        if (!tile) continue;
        bool floor = false, block = false;
        for (const world::Thing& thing : *tile) {
            if (const ThingType* t = item_type(*v.types, thing)) {
                floor = floor || t->has_flag(0) || t->has_flag(2);
                block = block || t->has_flag(31);
            }
            // Tested after each thing, so the order on the tile counts: ground before a flag 31
            // item returns this square, while the reverse order sends the search one floor down.
            if (floor && !block) return p;
        }
    }
    return std::nullopt;
}

std::optional<std::uint32_t> first_creature(const Tile& tile) {
    for (const world::Thing& thing : tile) {
        if (const auto* c = std::get_if<world::Creature>(&thing)) return c->id;
    }
    return std::nullopt;
}

namespace {

// Scans every tile the map hands out, without an early end, for a creature with this id and an
// empty outfit.
bool shown_as_nothing(const world::WorldMap& map, std::uint32_t id) {
    bool found = false;
    map.for_each_tile([&](Position, const kemu::game::world::TileView& tile) {
        for (const world::Thing& thing : tile) {
            const auto* c = std::get_if<world::Creature>(&thing);
            if (c && c->id == id && c->outfit.look_type == 0 && c->outfit.look_item == 0) found = true;
        }
    });
    return found;
}

}  // namespace

std::optional<std::uint32_t> creature_hit_at(std::span<const frame::CreatureHit> hits,
                                             const kemu::dat::spr::Sprites& sprites, float x, float y,
                                             std::optional<std::uint32_t> skip_id,
                                             const world::WorldMap* shown_as_nothing_in) {
    // Runs from the back, so where hits overlap the later entry wins.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (skip_id && it->creature_id == *skip_id) continue;
        if (!it->covers(sprites, x, y)) continue;
        // Last because it scans the map, and so runs only for hits under the point. A creature
        // rejected here lets an earlier hit below it be picked; a null map turns the test off.
        if (shown_as_nothing_in && shown_as_nothing(*shown_as_nothing_in, it->creature_id)) continue;
        return it->creature_id;
    }
    return std::nullopt;
}

}  // namespace vandel::app::map_pick
