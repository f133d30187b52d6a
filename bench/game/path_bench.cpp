// What one path search costs on an open 64 x 64 area, straight across and around a wall.

#include <benchmark/benchmark.h>

#include "game/path.hpp"

namespace {

using kemu::game::path::pathfind_cost;
using kemu::game::world::Position;

constexpr std::uint16_t origin = 1000;
constexpr int side = 64;
constexpr std::uint32_t cost = 150;

bool inside(Position p) { return p.x >= origin && p.x < origin + side && p.y >= origin && p.y < origin + side; }

void BM_PathAcrossOpenArea(benchmark::State& bench) {
    const auto open = [](Position p) -> std::optional<std::uint32_t> {
        if (!inside(p)) return std::nullopt;
        return cost;
    };
    const Position start{origin, origin, 7}, goal{origin + side - 1, origin + side - 1, 7};
    for (auto _ : bench) benchmark::DoNotOptimize(pathfind_cost(start, goal, open, cost, 400000));
}
BENCHMARK(BM_PathAcrossOpenArea)->Unit(benchmark::kMicrosecond);

// A wall down the middle of the area with one gap at its far end: the search has to fill most of the
// area before it finds the way round.
void BM_PathAroundAWall(benchmark::State& bench) {
    const auto walled = [](Position p) -> std::optional<std::uint32_t> {
        if (!inside(p)) return std::nullopt;
        if (p.x == origin + side / 2 && p.y < origin + side - 2) return std::nullopt;
        return cost;
    };
    const Position start{origin + 8, origin + 8, 7}, goal{origin + side - 8, origin + 8, 7};
    for (auto _ : bench) benchmark::DoNotOptimize(pathfind_cost(start, goal, walled, cost, 400000));
}
BENCHMARK(BM_PathAroundAWall)->Unit(benchmark::kMicrosecond);

}  // namespace
