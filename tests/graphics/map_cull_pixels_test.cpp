// The map pass leaves out sprites hidden under opaque grounds, and the frame shows exactly what it showed
// with them drawn: standing on the pixel grid, and walking or scaled off it.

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
    on_each_backend([&] {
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
    });
}

// A ground whose every texel differs, so that a cover sampled one texel off would show.
std::vector<std::uint8_t> patterned(std::uint8_t seed) {
    std::vector<std::uint8_t> pixels(32 * 32 * 4);
    for (std::size_t i = 0; i < 32 * 32; ++i) {
        pixels[i * 4] = static_cast<std::uint8_t>((i % 32) * 8);
        pixels[i * 4 + 1] = static_cast<std::uint8_t>((i / 32) * 8);
        pixels[i * 4 + 2] = seed;
        pixels[i * 4 + 3] = 255;
    }
    return pixels;
}

TEST_F(MapCullPixels, AWalkingOrScaledFrameIsTheSameWithAndWithoutCulling) {
    on_each_backend([&] {
        enum : std::uint64_t { lower = 10, upper = 20, glass = 30, holed = 31 };
        for (std::uint64_t i = 0; i < 9; ++i) {
            ASSERT_TRUE(renderer->upload_sprite(lower + i, patterned(static_cast<std::uint8_t>(i * 9))).has_value());
            ASSERT_TRUE(renderer->upload_sprite(upper + i, patterned(static_cast<std::uint8_t>(128 + i * 9))).has_value());
        }
        ASSERT_TRUE(renderer->upload_sprite(glass, solid(0, 0, 255, 128)).has_value());
        std::vector<std::uint8_t> ring = solid(0, 0, 0, 0);
        for (std::size_t i = 0; i < 16 * 32 * 4; i += 4) ring[i + 1] = 255, ring[i + 2] = 255, ring[i + 3] = 255;
        ASSERT_TRUE(renderer->upload_sprite(holed, ring).has_value());

        struct Case {
            const char* name;
            float tile;    // on-screen square side
            float offset;  // how far the view is into the player's step, in screen pixels
            bool smooth;   // composed off-screen, or drawn straight into the frame
            bool culls;    // some sprite is left out
        };
        const Case cases[] = {
            {"standing, direct", 32, 0, false, true},
            {"walking 0.37 px, direct", 32, 0.37f, false, true},
            {"walking half a pixel, direct", 32, 0.5f, false, false},
            {"walking 13.8 px, scaled squares, direct", 41, 13.8f, false, true},
            {"walking 13.8 px, scaled squares, composed", 41, 13.8f, true, true},
            {"walking 20.5 px, scaled squares, composed", 41, 20.5f, true, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            renderer->map_view = MapView{{0, 0, float(width), float(height)}, c.tile};
            renderer->smooth_map = c.smooth;
            const auto queue = [&] {
                renderer->clear_sprites();
                // Two floors of 3 x 3 squares stepping east; the upper lacks its middle square and holes one.
                for (int floor = 0; floor < 2; ++floor) {
                    for (int i = 0; i < 9; ++i) {
                        const Rect at{float(i % 3 - 1) * c.tile + 20 - c.offset, float(i / 3 - 1) * c.tile + 16, c.tile,
                                      c.tile};
                        if (floor == 0) {
                            renderer->show_sprite(lower + std::uint64_t(i), at, 1.0f);
                            if (i == 0) renderer->show_sprite(glass, at, 1.0f);
                        } else if (i == 5) {
                            renderer->show_sprite(holed, at, 1.0f);
                        } else if (i != 4) {
                            renderer->show_sprite(upper + std::uint64_t(i), at, 1.0f);
                        }
                    }
                }
            };
            queue();
            renderer->cull_map_sprites = true;
            render_frame();
            const std::vector<std::uint8_t> culled = frame;
            const MapCullStats stats = renderer->map_cull_stats();
            queue();
            renderer->cull_map_sprites = false;
            render_frame();
            EXPECT_EQ(culled, frame);
            EXPECT_EQ(stats.sprites, 18u);
            if (c.culls) {
                EXPECT_LT(stats.drawn, stats.sprites);
            } else {
                EXPECT_EQ(stats.drawn, stats.sprites);
            }
        }
    }, testing::filtered_tolerance);
}

}  // namespace
}  // namespace kemu::graphics
