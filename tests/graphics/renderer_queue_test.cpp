// The renderer's queuing operations on a real device: sprite uploads and the full flag, missing-sprite
// warnings, keyed images and their tags, silhouettes and auras, and texts that survive a full glyph atlas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/support/log_capture.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

using testing::Pixel;
using RendererQueues = testing::RenderTest;

// Fills 4096 bytes, which is 32 x 32 pixels of 4 bytes, with one colour and full alpha. Upload
// needs exactly this layout here: the first test shows that a buffer one byte shorter is turned
// down.
std::vector<std::uint8_t> solid_sprite(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> pixels(4096);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b, pixels[i + 3] = 255;
    }
    return pixels;
}

TEST_F(RendererQueues, UploadsRaiseTheFullFlagUntilTheAtlasIsCleared) {
    EXPECT_FALSE(renderer->sprite_atlas_full());
    // One byte short of a whole sprite. The refusal returns no rectangle, registers no key and
    // still raises the full flag, so a raised flag does not by itself prove that the atlas ran out
    // of room.
    EXPECT_FALSE(renderer->upload_sprite(1, std::vector<std::uint8_t>(4095)).has_value());
    EXPECT_TRUE(renderer->sprite_atlas_full());
    EXPECT_FALSE(renderer->has_sprite(1));
    renderer->clear_sprite_atlas();
    EXPECT_FALSE(renderer->sprite_atlas_full());
    // After a clear, packing starts again at the corner, one pixel in from both edges, hence x = 1
    // and y = 1 for the first sprite.
    EXPECT_EQ(renderer->upload_sprite(1, solid_sprite(1, 2, 3)), (Rect{1, 1, 32, 32}));
    EXPECT_TRUE(renderer->has_sprite(1));
    // Clearing also forgets the keys, so a caller must upload a sprite again before drawing it.
    renderer->clear_sprite_atlas();
    EXPECT_FALSE(renderer->has_sprite(1));
}

TEST_F(RendererQueues, MissingSpritesQueueNothingAndOnlyMapSpritesWarnOncePerKey) {
    testing::LogCapture log;
    // The same key is asked for twice so that a second warning for it would show up in the count
    // below.
    renderer->show_sprite(5, {0, 0, 32, 32}, 1);
    renderer->show_sprite(5, {0, 0, 32, 32}, 1);
    renderer->show_sprite_silhouette(6, {0, 0, 32, 32}, {1, 1, 1, 1});
    // HUD and world sprites that are missing are dropped silently; keys 7 and 8 must not appear in
    // the log.
    renderer->show_hud_sprite(7, {0, 0, 32, 32}, 1);
    renderer->show_world_sprite(8, {0, 0, 32, 32}, 1);
    // An aura refers to no uploaded sprite, so it is queued even though the atlas is empty.
    renderer->show_aura({0, 0, 32, 32}, {1, 0, 0, 1});
    // Five calls with missing sprites leave two lines: one for key 5 despite its two calls, one
    // for key 6, none for 7 or 8.
    const auto warnings = log.lines_at(spdlog::level::warn);
    ASSERT_EQ(warnings.size(), 2u);
    // The texts stand as they are, with nothing in front.
    EXPECT_EQ(warnings[0].rfind("show_sprite: sprite not uploaded id=5", 0), 0u) << warnings[0];
    EXPECT_EQ(warnings[1].rfind("show_sprite_silhouette: sprite not uploaded id=6", 0), 0u) << warnings[1];
    EXPECT_EQ(renderer->queues().world.size(), 1u);  // only the aura
    EXPECT_TRUE(renderer->queues().band(0).images.empty());
    EXPECT_TRUE(renderer->queues().overhead.sprites.empty());
}

TEST_F(RendererQueues, SilhouetteStampsTheShapeAndAuraGlowsFromTheCentre) {
    on_each_backend([&] {
        std::vector<std::uint8_t> half = solid_sprite(10, 200, 10);
        for (std::size_t y = 0; y < 32; ++y) {
            // Columns 16 to 31 become fully transparent, which leaves the left half as the
            // sprite's shape.
            for (std::size_t x = 16; x < 32; ++x) half[(y * 32 + x) * 4 + 3] = 0, half[(y * 32 + x) * 4] = 0;
        }
        ASSERT_TRUE(renderer->upload_sprite(3, half).has_value());
        // Yellow differs from the sprite's own green, so the pixel checks can tell a flat stamp
        // from an ordinary draw of the sprite.
        renderer->show_sprite_silhouette(3, {0, 0, 32, 32}, Color::from_srgb8(255, 255, 0, 1));
        renderer->show_aura({40, 0, 40, 40}, Color::from_srgb8(255, 0, 0, 1));
        render_frame();
        EXPECT_EQ(pixel(4, 4), (Pixel{255, 255, 0, 255}));  // the shape, in the flat colour
        EXPECT_EQ(pixel(24, 4), clear);                       // outside the shape
        // The aura covers x 40 to 80 and y 0 to 40, so its centre is (60, 20). The edge sample
        // lies 19 pixels above it, still within a radius of 20, while (41, 1) is about 27 pixels
        // away.
        const Pixel centre = pixel(60, 20);
        const Pixel edge = pixel(60, 1);
        EXPECT_GT(centre[0], 240);
        EXPECT_LT(centre[1], 40);
        EXPECT_LT(edge[0], centre[0]);
        EXPECT_EQ(pixel(41, 1), clear);  // the corners are beyond the glow
    });
}

TEST_F(RendererQueues, KeyedImagesKeepTheirTagsAndAreSkippedWhenAbsent) {
    on_each_backend([&] {
        const std::vector<std::uint8_t> grey(2 * 2 * 4, 128);
        // Each back end's pass must start without key 9, so an image set in one pass may not be
        // visible in the next.
        EXPECT_EQ(renderer->image_tag(9), std::nullopt);
        // This draw is queued once and not repeated, yet the frames after set_image show the
        // picture. The queue outlives render_frame, and the key is looked up when a frame is
        // drawn, not when the draw is queued.
        renderer->queue_world_image(9, {0, 0, 10, 10}, {0, 0, 2, 2}, {1, 1, 1, 1});  // no image yet: skipped
        render_frame();
        EXPECT_EQ(pixel(5, 5), clear);

        renderer->set_image(9, 1, 2, 2, grey);
        EXPECT_EQ(renderer->image_tag(9), 1u);
        std::vector<std::uint8_t> white(2 * 2 * 4, 255);
        renderer->set_image(9, 2, 2, 2, white);  // same size: written in place, new tag
        EXPECT_EQ(renderer->image_tag(9), 2u);
        render_frame();
        EXPECT_EQ(pixel(5, 5), (Pixel{255, 255, 255, 255}));

        // Keyed images are not sRGB-decoded: a byte of 128 is taken as linear light.
        renderer->set_image(9, 3, 1, 1, std::vector<std::uint8_t>{128, 128, 128, 255});
        EXPECT_EQ(renderer->image_tag(9), 3u);
        render_frame();
        // Linear 128 / 255 is about 0.502, which encodes to about 188 in sRGB. Had the byte been
        // decoded on the way in, 128 would come back instead.
        EXPECT_NEAR(pixel(5, 5)[0], 188, 1);
        renderer->set_image(9, 4, 3, 3, std::vector<std::uint8_t>(5));  // bytes that do not cover the size: refused
        // A 3 x 3 image needs 36 bytes and got 5; the refused call must leave the earlier tag in
        // place.
        EXPECT_EQ(renderer->image_tag(9), 3u);
    });
}

TEST_F(RendererQueues, TextsQueuedBeforeTheGlyphAtlasFilledAreStillDrawn) {
    on_each_backend([&] {
        renderer->queue_text("Ok", Color::from_srgb8(255, 255, 255, 1), 4, 4, 20);
        const Font& face = renderer->face(FontStyle::Regular);
        // The generation changes when the glyph atlas is cleared, which lets the loop below stop
        // at that very moment.
        const std::uint64_t generation = face.glyph_generation();
        // Large glyphs drawn far off-screen until the atlas overflows and is cleared.
        for (float size = 90; face.glyph_generation() == generation && size < 400; size += 1) {
            renderer->queue_text("W", Color{1, 1, 1, 1}, -2000, -2000, size);
        }
        ASSERT_NE(face.glyph_generation(), generation);
        render_frame();
        // The large glyphs lie far outside the frame, so these bounds can come only from "Ok",
        // which was queued at x = 4 before the clear.
        const auto box = drawn_bounds();
        ASSERT_TRUE(box.has_value());
        EXPECT_LT((*box)[0], 10u);
        EXPECT_GT((*box)[2], 20u);
    });
}

TEST_F(RendererQueues, OverheadListsPaintOverTheMapWithTheirClips) {
    on_each_backend([&] {
        ASSERT_TRUE(renderer->upload_sprite(1, solid_sprite(0, 0, 255)).has_value());
        renderer->show_sprite(1, {0, 0, 32, 32}, 1);
        // The clip covers the left half of the sprite. At x = 8 the red fill hides the blue
        // sprite; at x = 24 the fill is cut away and the sprite shows.
        renderer->push_clip({0, 0, 16, 32});
        renderer->queue_world_fill({0, 0, 32, 32}, Color::from_srgb8(255, 0, 0, 1));
        renderer->pop_clip();
        // Queued after pop_clip, since the clip ending at x = 16 would remove it whole. The line
        // is 2 wide, so x = 41 is on it and the middle at (50, 50) stays empty.
        renderer->stroke_world_rect({40, 40, 20, 20}, Color::from_srgb8(0, 255, 0, 1), 2);
        render_frame();
        EXPECT_EQ(pixel(8, 8), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(pixel(24, 8), (Pixel{0, 0, 255, 255}));
        EXPECT_EQ(pixel(41, 50), (Pixel{0, 255, 0, 255}));
        EXPECT_EQ(pixel(50, 50), clear);
    });
}

TEST_F(RendererQueues, UpscaledMapIsComposedWithAMarginAndHandedToTheFilter) {
    on_each_backend([&] {
        struct Call {
            std::uint32_t source_w, source_h, target_w, target_h, scale;
            hd::HdMode mode;
            bool raw;
        };
        std::vector<Call> calls;
        // The recorder takes the filter's place and draws nothing, so this test checks sizes and
        // arguments, not pixels. It holds calls by reference, which must stay alive through both
        // frames.
        renderer->set_compose_filter([&](gpu::Device&, const Texture& source, const Texture& target, std::uint32_t scale,
                                         hd::HdMode mode) {
            calls.push_back({source.width, source.height, target.width, target.height, scale, mode, source.raw});
        });
        testing::LogCapture log;
        renderer->map_view = MapView{{0, 0, 96, 64}, 64};  // k = 2: a 48 x 32 map
        renderer->hd_mode = hd::HdMode::Xbr;
        render_frame();
        renderer->hd_mode = hd::HdMode::Omni;  // same factor: no second report
        render_frame();
        ASSERT_EQ(calls.size(), 2u);
        // The margin adds 64 to each side length: 48 x 32 becomes 112 x 96 for the source, and
        // twice that, 224 x 192, for the target.
        EXPECT_EQ(calls[0].source_w, 48u + 64u);
        EXPECT_EQ(calls[0].source_h, 32u + 64u);
        EXPECT_EQ(calls[0].target_w, 2u * (48u + 64u));
        EXPECT_EQ(calls[0].target_h, 2u * (32u + 64u));
        EXPECT_EQ(calls[0].scale, 2u);
        EXPECT_EQ(calls[0].mode, hd::HdMode::Xbr);
        EXPECT_TRUE(calls[0].raw);
        EXPECT_EQ(calls[1].mode, hd::HdMode::Omni);
        // Two frames with different modes but the same factor must give one report, so the lines
        // are counted over both.
        std::size_t reports = 0;
        for (const std::string& line : log.lines_at(spdlog::level::debug)) {
            if (line.find("HD filter scale") != std::string::npos) {
                ++reports;
                EXPECT_NE(line.find("scale=2"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(reports, 1u);
    });
}

}  // namespace
}  // namespace kemu::graphics
