// What saving and loading the minimap file costs once the whole known area has been seen (65 x 65 squares
// on eight floors), and what recording the squares in view costs while walking.

#include <benchmark/benchmark.h>

#include "base/bytes.hpp"
#include "game/minimap.hpp"

namespace {

using kemu::game::minimap::Minimap;

Minimap fully_seen() {
    Minimap m;
    for (int z = 0; z < 8; ++z) {
        for (int x = 0; x < 65; ++x) {
            for (int y = 0; y < 65; ++y) {
                m.record_ground({std::uint16_t(1000 + x), std::uint16_t(1000 + y), std::uint8_t(z)},
                                std::uint8_t(1 + (x * 7 + y) % 215), (x + y) % 5 != 0, (x + y) % 7 != 0, 150);
            }
        }
    }
    return m;
}

void BM_MinimapSave(benchmark::State& bench) {
    const Minimap m = fully_seen();
    for (auto _ : bench) {
        kemu::base::ByteWriter out;
        kemu::game::minimap::save(m, out);
        benchmark::DoNotOptimize(out.data().data());
    }
}
BENCHMARK(BM_MinimapSave)->Unit(benchmark::kMillisecond);

void BM_MinimapLoad(benchmark::State& bench) {
    kemu::base::ByteWriter out;
    kemu::game::minimap::save(fully_seen(), out);
    const auto file = out.take();
    for (auto _ : bench) benchmark::DoNotOptimize(kemu::game::minimap::load(file));
}
BENCHMARK(BM_MinimapLoad)->Unit(benchmark::kMillisecond);

// What the UI thread pays at each hand-off: one copy of the minimap.
void BM_MinimapCopy(benchmark::State& bench) {
    const Minimap m = fully_seen();
    for (auto _ : bench) {
        Minimap copy = m;
        benchmark::DoNotOptimize(copy.tiles.size());
    }
}
BENCHMARK(BM_MinimapCopy)->Unit(benchmark::kMillisecond);

// One step of a walk east: the 18 x 14 squares in view are recorded again, as absorbing the world map
// does, and one column of them is new. Each lap of 4000 steps walks a new strip further south, so the
// minimap keeps growing as a character's does.
void BM_MinimapRecordWalking(benchmark::State& bench) {
    Minimap m;
    std::uint32_t step = 0;
    for (auto _ : bench) {
        const int px = 1000 + static_cast<int>(step % 4000), py = 1000 + 14 * static_cast<int>(step / 4000 % 3000);
        for (int dy = -6; dy <= 7; ++dy) {
            for (int dx = -8; dx <= 9; ++dx) {
                const int x = px + dx, y = py + dy;
                benchmark::DoNotOptimize(m.record_ground({std::uint16_t(x), std::uint16_t(y), 7},
                                                         std::uint8_t(1 + (x * 7 + y) % 215), true, true, 150));
            }
        }
        ++step;
    }
}
BENCHMARK(BM_MinimapRecordWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
