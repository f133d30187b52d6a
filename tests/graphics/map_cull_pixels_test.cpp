// The map pass leaves out sprites hidden under opaque grounds, and the frame shows exactly what it showed
// with them drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

using testing::Pixel;
using MapCullPixels = testing::RenderTest;

std::vector<std::uint8_t> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> pixels(32 * 32 * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b, pixels[i + 3] = a;
    }
    return pixels;
}

TEST_F(MapCullPixels, HiddenGroundsAreNotDrawnAndTheFrameIsUnchanged) {
    enum : std::uint64_t { red = 1, green, glass, holed };
    ASSERT_TRUE(renderer->upload_sprite(red, solid(255, 0, 0, 255)).has_value());
    ASSERT_TRUE(renderer->upload_sprite(green, solid(0, 255, 0, 255)).has_value());
    ASSERT_TRUE(renderer->upload_sprite(glass, solid(0, 0, 255, 128)).has_value());
    std::vector<std::uint8_t> ring = solid(0, 0, 0, 0);
    for (std::size_t i = 0; i < 16 * 32 * 4; i += 4) ring[i + 1] = 255, ring[i + 2] = 255, ring[i + 3] = 255;
    ASSERT_TRUE(renderer->upload_sprite(holed, ring).has_value());  // its top half cyan, its bottom half clear

    struct Case {
        const char* name;
        bool smooth;
    };
    for (const Case c : {Case{"direct", false}, Case{"composed", true}}) {
        SCOPED_TRACE(c.name);
        renderer->clear_sprites();
        renderer->map_view = MapView{{8, 4, 64, 64}, 32};
        renderer->smooth_map = c.smooth;
        // The lower floor: red everywhere, glass over the top left; the upper floor: green over the top row,
        // the half-clear sprite at the bottom right.
        for (const auto& [x, y] : {std::pair{8, 4}, {40, 4}, {8, 36}, {40, 36}}) {
            renderer->show_sprite(red, {float(x), float(y), 32, 32}, 1.0f);
        }
        renderer->show_sprite(glass, {8, 4, 32, 32}, 1.0f);
        renderer->show_sprite(green, {8, 4, 32, 32}, 1.0f);
        renderer->show_sprite(green, {40, 4, 32, 32}, 1.0f);
        renderer->show_sprite(holed, {40, 36, 32, 32}, 1.0f);
        render_frame();

        EXPECT_EQ(pixel(10, 6), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(pixel(70, 34), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(pixel(10, 40), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(pixel(50, 40), (Pixel{0, 255, 255, 255}));
        EXPECT_EQ(pixel(50, 60), (Pixel{255, 0, 0, 255}));
        // The red and the glass under the green were left out, nothing else.
        const MapCullStats stats = renderer->map_cull_stats();
        EXPECT_EQ(stats.sprites, 8u);
        EXPECT_EQ(stats.drawn, 5u);
    }
}

}  // namespace
}  // namespace kemu::graphics
