/*
 * Supplies the rules that auto-walking and key steps are built on: direction codes to offsets and
 * back, checks on whether a step may be shown early, and the price of each square for the route
 * search. The search asks for prices one square at a time through a `CostView`; both public cost
 * functions end in `raw_cost`, which trusts the visible map first and the minimap only where the
 * map has no tile. Apart from `State::reset_autowalk`, the functions here change nothing they are
 * given.
 */
#include "client/app/walk/walk.hpp"

#include <algorithm>
#include <cstdlib>

#include "dat/things.hpp"
#include "game/item_types.hpp"
#include "game/minimap.hpp"
#include "game/motion.hpp"

namespace vandel::app::walk {

namespace world = kemu::game::world;
namespace flag = kemu::dat::flag;

// The walk lock, the refused key step's record and the predicted facing stay, since they concern
// the player's steps and not the goal. `route_end` also keeps its old value, so it means nothing
// while `route` is empty.
void State::reset_autowalk() {
    pending = {};
    goal.reset();
    route_ends_short = false;
    replan_at.reset();
    replan_count = 0;
    route.clear();
    blocked.clear();
}

std::optional<std::pair<std::int32_t, std::int32_t>> direction_delta(std::uint8_t direction) {
    // Indexed by the direction code, with y growing southward: code 4 gives (1, -1), one east and
    // one north.
    static constexpr std::pair<std::int32_t, std::int32_t> deltas[8] = {{0, -1}, {1, 0},  {0, 1},  {-1, 0},
                                                                        {1, -1}, {1, 1},  {-1, 1}, {-1, -1}};
    if (direction > 7) return std::nullopt;
    return deltas[direction];
}

std::optional<std::uint8_t> direction_of(std::int32_t dx, std::int32_t dy) {
    for (std::uint8_t d = 0; d < 8; ++d) {
        // Searching the same table keeps the two functions exact inverses; (0, 0) or (2, 0)
        // matches no entry.
        if (direction_delta(d) == std::pair{dx, dy}) return d;
    }
    return std::nullopt;
}

Position offset(Position p, std::int32_t dx, std::int32_t dy) {
    // The sum is taken in 32 bits, so 0 - 1 clamps to 0 instead of wrapping to 65535. At the map's
    // edge the result can therefore be `p` itself.
    auto clamp = [](std::int32_t v) { return static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, 0, 65535)); };
    return {clamp(std::int32_t{p.x} + dx), clamp(std::int32_t{p.y} + dy), p.z};
}

std::size_t elevated_items(const Tile& tile, const kemu::dat::Things& things) {
    return static_cast<std::size_t>(std::count_if(tile.begin(), tile.end(), [&](const world::Thing& thing) {
        const auto* item = std::get_if<world::Item>(&thing);
        if (item == nullptr) return false;
        const auto* type = kemu::game::item_type(things, item->id);
        return type != nullptr && type->elevation.value_or(0) != 0;
    }));
}

bool key_step_predictable(const world::WorldMap& map, const kemu::dat::Things& things, Position from, Position to) {
    if (!kemu::game::motion::tile_prewalkable(map, things, to)) return false;
    // Three raised items make a stack the player climbs: the server lifts a climber onto the floor above.
    constexpr std::size_t climbable = 3;
    // A square the map does not know counts as having no raised items.
    const auto raised = [&](Position p) {
        const world::TileView* tile = map.tile(p);
        return tile != nullptr ? elevated_items(tile->to_tile(), things) : 0;
    };
    // With three raised items on `to`, a player on bare ground gets false, while one already
    // standing on three gets true; with two on `to` the answer is true from anywhere.
    return raised(to) < climbable || raised(from) >= climbable;
}

bool blocked_square_current(const BlockedSquare& blocked, const world::WorldMap& map, SteadyTime now) {
    constexpr auto fresh_for = std::chrono::seconds(1);
    if (now - blocked.taken >= fresh_for || map.centre != blocked.origin) return false;
    const world::TileView* tile = map.tile(blocked.square);
    // An unknown square matches only a record that was unknown too; a tile that appeared or
    // vanished since makes the record stale.
    if (!tile || !blocked.things) return !tile && !blocked.things;
    return *tile == *blocked.things;
}

Position walk_goal_on_player_floor(Position p, std::uint8_t player_floor) {
    // A player on floor 7 clicking (100, 100) on floor 5 gives a shift of -2, hence (98, 98) on
    // floor 7.
    const std::int32_t shift = std::int32_t{p.z} - std::int32_t{player_floor};
    Position moved = offset(p, shift, shift);
    moved.z = player_floor;
    return moved;
}

namespace {

bool has_item_flag(const Tile& tile, const kemu::dat::Things& types, unsigned bit) {
    return std::any_of(tile.begin(), tile.end(), [&](const world::Thing& thing) {
        const auto* item = std::get_if<world::Item>(&thing);
        return item != nullptr && kemu::game::item_has_flag(types, item->id, bit);
    });
}

bool has_other_creature(const Tile& tile, std::uint32_t player_id) {
    return std::any_of(tile.begin(), tile.end(), [&](const world::Thing& thing) {
        const auto* c = std::get_if<world::Creature>(&thing);
        return c != nullptr && c->id != player_id;
    });
}

std::optional<std::uint32_t> raw_cost(const CostView& view, Position p) {
    // 1. Squares a refused step marked.
    if (std::find(view.blocked.begin(), view.blocked.end(), p) != view.blocked.end()) return std::nullopt;
    const bool at_goal = p == view.goal;
    // 2. Known squares: what lies there decides; the goal is refused only by what blocks walking.
    if (const kemu::game::world::TileView* tile = view.map ? view.map->tile(p) : nullptr) {
        if (has_item_flag(*tile, *view.types, flag::blocks_walking)) return std::nullopt;
        // The goal is exempt, so a route may end on a square where a creature stands, though it
        // may not pass through one.
        if (!at_goal && (has_item_flag(*tile, *view.types, flag::blocks_path) ||
                         has_other_creature(*tile, view.player_id))) {
            return std::nullopt;
        }
        const std::uint16_t speed = kemu::game::motion::ground_speed_at(*view.map, *view.types, p);
        return speed == 0 ? kemu::game::motion::default_ground_speed : speed;
    }
    // 3. Squares out of sight: what the minimap remembers.
    if (view.minimap == nullptr || view.minimap->walkable_at(p) != true) return std::nullopt;
    // Only a remembered "no" refuses here; a square with no answer passes, whereas walkability
    // above must be a definite yes.
    if (!at_goal && view.minimap->pathable_at(p) == false) return std::nullopt;
    const std::uint16_t speed = view.minimap->ground_speed_at(p).value_or(0);
    return speed == 0 ? kemu::game::motion::default_ground_speed : speed;
}

}  // namespace

std::optional<std::uint32_t> tile_cost(const CostView& view, Position p) {
    const auto cost = raw_cost(view, p);
    if (!cost) return std::nullopt;
    // 4. Never below the factor, so the heuristic stays a lower bound.
    return std::max(*cost, view.factor);
}

std::optional<std::uint32_t> field_avoiding_cost(const CostView& view, Position p) {
    // Only squares the map shows can be checked for fields; those known from the minimap alone go
    // straight to the plain price.
    if (p != view.goal && view.map != nullptr) {
        if (const kemu::game::world::TileView* tile = view.map->tile(p)) {
            const bool field = std::any_of(tile->begin(), tile->end(), [&](const world::Thing& thing) {
                const auto* item = std::get_if<world::Item>(&thing);
                if (item == nullptr) return false;
                const auto* type = kemu::game::item_type(*view.types, item->id);
                return type != nullptr && type->is_unflagged_field();
            });
            if (field) return std::nullopt;
        }
    }
    return tile_cost(view, p);
}

std::optional<Position> stand_beside_on(const kemu::game::world::WorldMap& map, const kemu::dat::Things& types,
                                        Position target, Position player) {
    std::optional<Position> best;
    std::pair<std::int32_t, std::int32_t> best_distance;
    for (std::int32_t dx = -1; dx <= 1; ++dx) {
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const std::int32_t x = std::int32_t{target.x} + dx, y = std::int32_t{target.y} + dy;
            // Skipped rather than clamped: for a target at x = 0, clamping -1 would yield the
            // target's own column, and with dy = 0 the target itself.
            if (x < 0 || x > 65535 || y < 0 || y > 65535) continue;
            const Position candidate{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), target.z};
            // Creatures are ignored, so the chosen square may be occupied.
            if (!kemu::game::motion::tile_walkable_ignoring_creatures(map, types, candidate)) continue;
            const std::int32_t ax = std::abs(x - std::int32_t{player.x}), ay = std::abs(y - std::int32_t{player.y});
            // Pairs compare the longer axis first: from (10, 10) to a target at (13, 10), (12, 10)
            // scores (2, 2) and beats (12, 9) with (2, 3).
            const std::pair distance{std::max(ax, ay), ax + ay};
            if (!best || distance < best_distance) {
                best = candidate;
                best_distance = distance;
            }
        }
    }
    return best;
}

}  // namespace vandel::app::walk
