// What one snapshot costs with a full map: 65 x 65 squares on eight floors, the most the map keeps.

#include <benchmark/benchmark.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/game_state.hpp"
#include "heap_counter.hpp"

namespace {

using kemu::game::GameState;
using kemu::game::world::Creature;
using kemu::game::world::Item;
using kemu::game::world::Position;
using kemu::game::world::Tile;
using kemu::game::world::WorldMap;

constexpr std::uint16_t cx = 1000;
constexpr std::uint16_t cy = 1000;
constexpr int reach = 32;

GameState full_state() {
    GameState state;
    state.world = WorldMap({cx, cy, 7});
    std::uint32_t creature_id = 0x10000000;
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (std::uint8_t z = 0; z <= 7; ++z) {
                Tile tile{Item{102, 0}, Item{std::uint16_t(200 + (dx & 7)), 0}};
                if ((dx * 7 + dy) % 11 == 0) tile.push_back(Item{300, 5});
                if ((dx + dy * 3) % 41 == 0) {
                    Creature c;
                    c.id = creature_id++;
                    c.name = "Creature " + std::to_string(c.id);
                    c.health = 100;
                    tile.push_back(std::move(c));
                }
                state.world->insert_tile({std::uint16_t(cx + dx), std::uint16_t(cy + dy), z}, std::move(tile));
            }
        }
    }
    for (int i = 0; i < 20; ++i) state.belongings.edit().inventory.push_back({std::uint8_t(i), std::nullopt});
    state.stats = kemu::game::PlayerStats{};
    state.social.edit().vip.resize(50, kemu::game::VipEntry{"Some Friend", 1, 0});
    return state;
}

// The common frame: one square changed (an item added and later removed), then the snapshot, which the
// UI thread either drops at once or holds until the next one replaces it, as it holds the state it draws
// (then the change after it finds the map's table shared, and copies the table and the changed chunk).
void snapshots_after_one_square_changed(benchmark::State& bench, bool hold) {
    GameState state = full_state();
    GameState held;
    const Position square{cx, cy, 7};
    bool add = true;
    for (auto _ : bench) {
        state.world->edit_tile(square, [&](Tile& t) {
            if (add) t.push_back(Item{400, 1});
            else t.pop_back();
        });
        add = !add;
        GameState snapshot = state.take_snapshot();
        benchmark::DoNotOptimize(snapshot);
        if (hold) held = std::move(snapshot);
    }
    bench.counters["tiles"] = double(state.world->tile_count());
}

void BM_SnapshotAfterOneSquareChanged(benchmark::State& bench) { snapshots_after_one_square_changed(bench, false); }
BENCHMARK(BM_SnapshotAfterOneSquareChanged)->Unit(benchmark::kMicrosecond);

void BM_SnapshotHeldAfterOneSquareChanged(benchmark::State& bench) { snapshots_after_one_square_changed(bench, true); }
BENCHMARK(BM_SnapshotHeldAfterOneSquareChanged)->Unit(benchmark::kMicrosecond);

// A frame that changed only news (talk) and no square.
void BM_SnapshotWithUnchangedMap(benchmark::State& bench) {
    GameState state = full_state();
    for (auto _ : bench) {
        state.talk_lines.push_back({"Speaker", "hello there", std::nullopt, 10, 1});
        GameState snapshot = state.take_snapshot();
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_SnapshotWithUnchangedMap)->Unit(benchmark::kMicrosecond);

// For comparison: copying every square, what a snapshot would cost without sharing. A copy shares its
// chunks, so every chunk of the copy is made its own by the cheapest change that does it: an item put
// on top of the chunk's last square and taken off again (no other entry moves), which clones the chunk.
void BM_DeepCopyOfTheFullMap(benchmark::State& bench) {
    const GameState state = full_state();
    std::vector<std::pair<Position, std::size_t>> last_square_per_chunk;  // and its stack's size
    state.world->for_each_tile([&](Position p, const kemu::game::world::TileView& t) {
        const auto chunk_of = [](Position q) { return std::tuple(q.z, q.x / WorldMap::chunk_side, q.y / WorldMap::chunk_side); };
        if (!last_square_per_chunk.empty() && chunk_of(last_square_per_chunk.back().first) == chunk_of(p))
            last_square_per_chunk.back() = {p, t.size()};
        else
            last_square_per_chunk.emplace_back(p, t.size());
    });
    for (auto _ : bench) {
        WorldMap copy = *state.world;
        for (const auto& [p, top] : last_square_per_chunk) {
            copy.add_thing(p, top, Item{400, 1});
            copy.remove_thing(p, top);
        }
        benchmark::DoNotOptimize(copy);
    }
    bench.counters["map_bytes"] = double(kemu::bench::bytes_held_by([] { return std::move(*full_state().world); }));
}
BENCHMARK(BM_DeepCopyOfTheFullMap)->Unit(benchmark::kMicrosecond);

}  // namespace
