#pragma once
// Walking routes between two squares of one floor: a bounded A* search over the eight neighbours of a
// square, turned into the step codes the auto-walk packet carries (1 east, 2 north-east, 3 north,
// 4 north-west, 5 west, 6 south-west, 7 south, 8 south-east). Runs on the UI thread; keeps no state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dat/things.hpp"
#include "game/world.hpp"

namespace kemu::game::path {

// The most step codes one route carries.
inline constexpr std::size_t max_steps = 255;
// The heuristic factor when no walkable ground is slower.
inline constexpr std::uint32_t default_factor = 150;

// One entry of the open set, ordered by f alone.
struct Node {
    std::uint32_t f = 0;  // best known cost of reaching the square plus the heuristic to the goal
    world::Position position;
};

// The price of entering a square; none when it may not be entered.
using CostFn = std::function<std::optional<std::uint32_t>(world::Position)>;
using ParentMap = std::unordered_map<world::Position, world::Position, world::PositionHash>;

// The cheapest route from `start` to `goal` found within `node_limit` expansions, as at most 255 step
// codes; none when the squares are on different floors or the same, the goal cannot be entered, no route
// exists or the limit is reached. Straight steps cost the entered square's price, diagonal ones three times
// that. `cost` is asked about the goal once and about every neighbour tried, never about the start.
std::optional<std::vector<std::uint8_t>> pathfind_cost(world::Position start, world::Position goal,
                                                       const CostFn& cost, std::uint32_t factor,
                                                       std::size_t node_limit);

// The step codes from the start (the square without a parent) to `goal`, at most 255.
std::vector<std::uint8_t> reconstruct(const ParentMap& parents, world::Position goal);

// (dx, dy) of a step code; none outside 1 to 8.
std::optional<std::pair<std::int32_t, std::int32_t>> step_delta(std::uint8_t code);

// max(|dx|, |dy|) x factor on x and y, saturating.
std::uint32_t heuristic(world::Position a, world::Position b, std::uint32_t factor);

// The heuristic factor: the smallest non-zero ground speed of a walkable item type, at most 150.
std::uint32_t min_ground_speed(const dat::Things& things);

}  // namespace kemu::game::path
