#pragma once
// Client-side walking: a click on a distant square (or a use out of reach) plans the whole route on the
// client, sends it as one auto-walk command and animates the first step at once instead of waiting for
// the server. This header holds the walk state the application keeps, the square costs the path finder
// is given, and the small rules the key walking and the world-update merge share. The feature's steps
// (walk_feature.hpp: autowalk_to, route_autowalk, install_prewalk, stand_beside, walk_then_use, lock_walk_for)
// live in walk_app.cpp, the key walking in key_walk.cpp, the merge's side (reconcile_walk) in walk_reconcile.cpp.
// UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/world.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::game::minimap {
struct Minimap;
}

namespace vandel::app::walk {

using kemu::base::SteadyTime;
using kemu::game::world::Position;
using kemu::game::world::Tile;

inline constexpr const char* not_possible_text = "Sorry, not possible.";
inline constexpr const char* no_way_text = "There is no way.";

// The node limit of one route search.
inline constexpr std::size_t node_limit = 400000;

// What the world-update merge carries out once the walk has brought the player next to the target.
inline constexpr std::uint8_t no_action = 255;
inline constexpr std::uint8_t use_with_action = 0;
inline constexpr std::uint8_t use_action = 2;
struct PendingAction {
    std::uint8_t kind = no_action;
    Position target;  // the square acted on
    Position goal;    // the walk goal the auto-walk was started for
    // A use-with's used item: where it lies (as commands address it), its id and stack index.
    Position source;
    std::uint16_t item = 0;
    std::uint8_t stack = 0;
    bool operator==(const PendingAction&) const = default;
};

// The square a refused key step aimed at, with what stood on it (none: the map did not know it) and where
// the player stood. While nothing changed there, no further step into it is predicted.
struct BlockedSquare {
    Position square;
    std::optional<Tile> things;
    SteadyTime taken;
    Position origin;
};

// The last step a walking key sent, and the way the player faced as it went.
struct KeyStep {
    SteadyTime at{};
    bool active = false;
    std::uint8_t direction = 0;
    std::uint8_t facing = 0;
};

// A turn the player asked for: the player is drawn facing `facing` while the server still reports `previous`.
struct PredictedFacing {
    bool active = false;
    std::uint8_t facing = 0;
    std::uint8_t previous = 0;
};

// After a refused step the player is drawn facing the refused way, until the server shows another facing.
struct TurnHint {
    bool active = false;
    std::uint8_t direction = 0;  // the refused direction
    std::uint8_t facing = 0;     // the player's facing when it was refused
};

struct State {
    // The squares of the last planned route, from its start to its end.
    std::vector<Position> route;
    // Squares the route costs refuse outright: refused steps add to it; a new goal or a failed route empty it.
    std::vector<Position> blocked;
    // No predicted step is installed while this lies in the future.
    std::optional<SteadyTime> lock;
    PendingAction pending;
    std::optional<Position> goal;
    // The route stops short of the goal (it was planned as far as known squares allow).
    bool route_ends_short = false;
    Position route_end;
    // When set and come, the redraw plans the route to the goal again; the count of re-plans after refusals.
    std::optional<SteadyTime> replan_at;
    std::uint8_t replan_count = 0;
    // Walking keys wait until then after the player jumped (teleport, floor change).
    std::optional<SteadyTime> post_jump_hold;
    std::optional<BlockedSquare> blocked_square;
    KeyStep last_key_step;
    TurnHint turn_hint;
    PredictedFacing predicted_facing;

    // Forgets the goal and everything planned for it: pending action, route, blocked squares, re-plans.
    void reset_autowalk();
};

// ---- Directions and positions
// (dx, dy) of a direction (0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east, 6 south-west,
// 7 north-west); none above 7.
std::optional<std::pair<std::int32_t, std::int32_t>> direction_delta(std::uint8_t direction);
// The direction of a one-square (dx, dy); none otherwise.
std::optional<std::uint8_t> direction_of(std::int32_t dx, std::int32_t dy);
// The position moved by (dx, dy), each coordinate clamped to 0..65535.
Position offset(Position p, std::int32_t dx, std::int32_t dy);

// The number of the tile's items whose type has a non-zero elevation; the key walking climbs three or more.
std::size_t elevated_items(const Tile& tile, const kemu::dat::Things& things);
// Whether a key step from `from` onto `to` may be shown before the server answers: the square may be entered,
// and it is no stack of three raised items the player would climb from lower ground (the server moves a
// climber up a floor, which no prediction on this floor can show).
bool key_step_predictable(const kemu::game::world::WorldMap& map, const kemu::dat::Things& things, Position from,
                          Position to);
// The blocked square record still describes the world: its square holds what it held when the step was
// refused, the player still stands where it stood, and it is younger than a second.
bool blocked_square_current(const BlockedSquare& blocked, const kemu::game::world::WorldMap& map, SteadyTime now);
// A clicked square of another floor moved onto the player's floor, as the floors are drawn shifted.
Position walk_goal_on_player_floor(Position p, std::uint8_t player_floor);

// ---- Square costs of the route search
struct CostView {
    const kemu::game::world::WorldMap* map = nullptr;
    const kemu::dat::Things* types = nullptr;
    const kemu::game::minimap::Minimap* minimap = nullptr;
    std::uint32_t player_id = 0;
    std::span<const Position> blocked;
    Position goal;
    // The heuristic factor: no square costs less, so the search's estimate never overshoots.
    std::uint32_t factor = 0;
};
// The plain price of entering a square; none when it may not be entered.
std::optional<std::uint32_t> tile_cost(const CostView& view, Position p);
// As `tile_cost`, but squares holding a field (other than the goal) are refused.
std::optional<std::uint32_t> field_avoiding_cost(const CostView& view, Position p);

// The walkable neighbour of `target` nearest to the player (Chebyshev, then Manhattan distance; scan order
// dx then dy from -1 breaks ties); none when no neighbour is walkable.
std::optional<Position> stand_beside_on(const kemu::game::world::WorldMap& map, const kemu::dat::Things& types,
                                        Position target, Position player);

}  // namespace vandel::app::walk
