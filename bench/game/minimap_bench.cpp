// What saving and loading the minimap file costs once the whole known area has been seen: 65 x 65 squares
// on eight floors.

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

}  // namespace
