// The CPU side of one busy frame: queuing 20 000 map sprites and 200 text runs, then turning every queue into
// the painter's vertices and batches, as the renderer does before it uploads and draws.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/font.hpp"
#include "graphics/frame_paint.hpp"
#include "graphics/image.hpp"
#include "graphics/layers.hpp"
#include "graphics/painter.hpp"
#include "graphics/sprite_atlas.hpp"

namespace {

using namespace kemu::graphics;

std::unique_ptr<Font> load_regular() {
    auto font = Font::from_asset(nullptr, font_file(FontStyle::Regular));
    if (!font) font = Font::from_file(nullptr, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return font ? std::move(*font) : nullptr;
}

struct Scene {
    std::unique_ptr<Font> font = load_regular();
    SpriteAtlas atlas{nullptr, 4096};
    DrawQueues queues;
    Painter painter{nullptr, kemu::graphics::gpu::TextureFormat::Rgba8UnormSrgb};
    std::vector<std::string> lines;

    Scene() {
        const std::vector<std::uint8_t> pixels(4096, 128);
        for (std::uint64_t key = 0; key < 2000; ++key) atlas.insert(key, pixels);
        for (int i = 0; i < 200; ++i) lines.push_back("Player " + std::to_string(i) + " says: hello there, traveller!");
    }

    // Builds the frame the way the frame loop and the world scene do: clear, queue, paint into the painter.
    void frame() {
        queues.clear_fills();
        queues.clear_texts();
        queues.clear_sprites();
        for (int i = 0; i < 20000; ++i) {
            const std::uint64_t key = static_cast<std::uint64_t>(i) % 2000;
            const Rect place = *atlas.find(key);
            const float x = static_cast<float>((i % 150) * 8);
            const float y = static_cast<float>((i / 150) * 6);
            queues.world_sprite(place, {x, y, 32, 32}, {1, 1, 1, 1}, SpriteKind::Tint);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            font->prepare(lines[i], 12.0f);
            const Layer layer = i % 2 == 0 ? Layer::base0() : Layer::window(static_cast<std::uint8_t>(i % 8));
            queues.text(layer, lines[i], FontStyle::Regular, {1, 1, 1, 1}, 10.0f, static_cast<float>(i) * 4.0f, 12.0f);
        }
        FrameScene scene;
        scene.width = 1280;
        scene.height = 800;
        scene.queues = &queues;
        scene.faces = {font.get(), nullptr, nullptr};
        scene.sprite_atlas = &atlas.texture();
        painter.begin(1280, 800);
        paint_frame(painter, scene);
    }
};

void BM_PrepareFrame20kSprites200Texts(benchmark::State& state) {
    Scene scene;
    if (!scene.font) {
        state.SkipWithError("no DejaVuSans.ttf");
        return;
    }
    scene.frame();  // glyphs are rasterised once, when first queued
    // The vertices are made as flush makes them into the upload, here into memory of our own.
    std::vector<Vertex> upload;
    for (auto _ : state) {
        scene.frame();
        const auto& quads = scene.painter.quads();
        upload.resize(6 * quads.size());
        for (std::size_t i = 0; i < quads.size(); ++i) quad_vertices(quads[i], 1280, 800, &upload[6 * i]);
        benchmark::DoNotOptimize(upload.data());
    }
    state.counters["vertices"] = static_cast<double>(scene.painter.vertex_count());
    state.counters["batches"] = static_cast<double>(scene.painter.batches().size());
}
BENCHMARK(BM_PrepareFrame20kSprites200Texts)->Unit(benchmark::kMillisecond);

}  // namespace
