// The full map at its smallest zoom (0.125 px per square) over a 1920 x 1080 window: `draw_minimap` as the
// frame draws it (cells of 8 x 8 squares, the cheaper scan, runs merged), beside the per-square way (every
// position of the view looked up, one fill per known square). The minimap holds 1000 x 1000 explored
// squares (a large character's exploration) or 300 x 300. Goal: at most 4 ms of UI-thread time per frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "client/app/minimap/draw_minimap.hpp"

namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;

// Counts what the renderer would be asked to fill.
class CountingCanvas final : public kemu::ui::paint::Canvas {
public:
    std::size_t fills = 0;
    void fill(const Rect&, const Color&) override { ++fills; }
    void text(std::string_view, kemu::graphics::FontStyle, const Color&, float, float, float) override {}
    void outlined_text(std::string_view, kemu::graphics::FontStyle, const Color&, const Color&, float, float,
                       float) override {}
    void push_clip(const Rect&) override {}
    void pop_clip() override {}
    kemu::graphics::Layer layer() const override { return kemu::graphics::Layer::base1(); }
    void set_layer(kemu::graphics::Layer) override {}
};

// A square of side x side explored squares around the player.
const kemu::game::minimap::Minimap& explored(std::uint16_t side) {
    static std::map<std::uint16_t, kemu::game::minimap::Minimap> maps;
    auto [it, fresh] = maps.try_emplace(side);
    if (fresh) {
        auto& m = it->second;
        for (std::uint16_t y = 0; y < side; ++y) {
            for (std::uint16_t x = 0; x < side; ++x) {
                m.tiles[{static_cast<std::uint16_t>(1000 - side / 2 + x), static_cast<std::uint16_t>(1000 - side / 2 + y), 7}] =
                    {static_cast<std::uint8_t>(1 + (x / 7 + y / 5) % 12), true, true, 0};
            }
        }
    }
    return it->second;
}

constexpr Rect window{0, 0, 1920, 1080};
constexpr kemu::game::world::Position player{1000, 1000, 7};
constexpr float zoom = 0.125f;

void BM_DrawMinimapFullMap(benchmark::State& state) {
    const auto& map = explored(static_cast<std::uint16_t>(state.range(0)));
    const vandel::mapmarks::MapMarks marks;
    CountingCanvas canvas;
    for (auto _ : state) {
        vandel::app::minimap::draw_minimap(canvas, map, player, 7, window, 0, zoom, 0, nullptr, std::nullopt, marks, nullptr);
    }
    state.counters["fills_per_frame"] = static_cast<double>(canvas.fills) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawMinimapFullMap)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// One lookup per position of the view and one fill per known square.
void BM_PerSquareFullMap(benchmark::State& state) {
    const auto& map = explored(1000);
    CountingCanvas canvas;
    const std::int64_t hc = static_cast<std::int64_t>(std::ceil(window.w * 0.5 / zoom));
    const std::int64_t hr = static_cast<std::int64_t>(std::ceil(window.h * 0.5 / zoom));
    for (auto _ : state) {
        for (std::int64_t y = std::max<std::int64_t>(player.y - hr, 0); y <= std::min<std::int64_t>(player.y + hr, 65535); ++y) {
            for (std::int64_t x = std::max<std::int64_t>(player.x - hc, 0); x <= std::min<std::int64_t>(player.x + hc, 65535); ++x) {
                const kemu::game::world::Position p{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), 7};
                if (const auto colour = map.color_at(p)) {
                    const float left = 960 + static_cast<float>(x - player.x) * zoom - zoom / 2;
                    const float top = 540 + static_cast<float>(y - player.y) * zoom - zoom / 2;
                    canvas.fill({left, top, zoom, zoom}, Color::from_minimap8(*colour));
                }
            }
        }
    }
    state.counters["fills_per_frame"] = static_cast<double>(canvas.fills) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PerSquareFullMap)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
