// The painter on a real device: a pass spread over several small vertex buffers draws every quad, and
// scissors cut batches while unscissored batches after them draw whole; each batch draws with its own texture,
// scissor and pipeline whichever of them changed since the batch before, and a batch that holds a text quad
// among tinted ones shades each quad by its own mode; a texture whose filtering changes is drawn with the new one.

#include <gtest/gtest.h>

#include "graphics/gpu/gpu.hpp"
#include "graphics/painter.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

using testing::Pixel;
using PainterOnDevice = testing::RenderTest;

TEST_F(PainterOnDevice, PassesLargerThanOneBufferAreDrawnPiecewise) {
    on_each_backend([&] {
        gpu::Device& device = renderer->device();
        auto made = Painter::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
        ASSERT_TRUE(made.has_value()) << made.error();
        Painter& painter = **made;
        painter.set_max_buffer_size(12 * sizeof(Vertex));  // two quads per buffer

        // 180 one-pixel columns: 1080 vertices, more than the first buffer holds, so the pass is spread over 90
        // buffers of two quads. Column 100 is scissored away.
        Texture target = Texture::render_target(&device, 180, 4, gpu::TextureFormat::Rgba8UnormSrgb);
        painter.begin(180, 4);
        const auto shade = [](int i) { return static_cast<std::uint8_t>(10 + i); };
        for (int i = 0; i < 180; ++i) {
            painter.set_clip(i == 100 ? std::optional<Scissor>(Scissor{0, 0, 1, 4}) : std::nullopt);
            painter.fill_rect({static_cast<float>(i), 0, 1, 4}, Color::from_srgb8(shade(i), 0, 0, 1));
        }
        {
            gpu::RenderPass pass("test-pass", *target.bind_group, gpu::ClearColor{0, 0, 0, 1});
            painter.flush(pass);
        }
        EXPECT_EQ(painter.chunk(), 12u);
        EXPECT_EQ(painter.buffer_count(), 90u);
        const std::vector<std::uint8_t> pixels = device.read_pixels(*target.bind_group, 0, 2, 180, 1);
        ASSERT_EQ(pixels.size(), 180u * 4u);
        for (int i = 0; i < 180; ++i) {
            EXPECT_EQ(pixels[static_cast<std::size_t>(i) * 4], i == 100 ? 0 : shade(i)) << "column " << i;
        }

        // An empty pass draws nothing and keeps the buffers.
        painter.begin(180, 4);
        {
            gpu::RenderPass pass("test-pass", *target.bind_group, std::nullopt);
            painter.flush(pass);
        }
        EXPECT_EQ(painter.buffer_count(), 90u);
        EXPECT_EQ(device.read_pixels(*target.bind_group, 9, 2, 1, 1)[0], shade(9));
    });
}

TEST_F(PainterOnDevice, EachBatchDrawsWithItsOwnTextureScissorAndPipeline) {
    on_each_backend([&] {
        gpu::Device& device = renderer->device();
        auto made = Painter::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
        ASSERT_TRUE(made.has_value()) << made.error();
        Painter& painter = **made;
        const auto texel = [&](std::uint8_t r, std::uint8_t g) {
            const std::uint8_t bytes[4] = {r, g, 0, 255};
            return Texture::build(&device, 1, 1, bytes, gpu::TextureFormat::Rgba8UnormSrgb, false);
        };
        const Texture red = texel(200, 0);
        const Texture green = texel(0, 200);
        const Color white = Color::from_srgb8(255, 255, 255, 1);
        const auto column = [&](const Texture& t, float x, float w = 1) {
            painter.draw_texture(t, {x, 0, w, 1}, {0, 0, 1, 1}, white);
        };

        // One batch per column or pair of columns, each changing one thing from the batch before it, some
        // going back to what was bound two batches earlier.
        Texture target = Texture::render_target(&device, 10, 1, gpu::TextureFormat::Rgba8UnormSrgb);
        painter.begin(10, 1);
        column(red, 0);
        column(green, 1);                             // another texture
        column(red, 2);                               // the first texture again
        painter.set_clip(Scissor{3, 0, 1, 1});
        column(red, 3);                               // a scissor
        painter.set_clip(Scissor{5, 0, 1, 1});
        column(red, 4, 2);                            // another scissor: only column 5 draws
        painter.set_clip(std::nullopt);
        column(green, 6);                             // no scissor again
        column(red, 7);
        painter.draw_texture_multiply(green, {7, 0, 1, 1}, {0, 0, 1, 1});  // another pipeline: red x green
        column(green, 8);                             // the first pipeline again
        {
            gpu::RenderPass pass("test-pass", *target.bind_group, gpu::ClearColor{0, 0, 0, 1});
            painter.flush(pass);
        }
        ASSERT_EQ(painter.batches().size(), 9u);
        const std::uint8_t expected[10][2] = {{200, 0}, {0, 200}, {200, 0}, {200, 0}, {0, 0},
                                              {200, 0}, {0, 200}, {0, 0},   {0, 200}, {0, 0}};
        const std::vector<std::uint8_t> pixels = device.read_pixels(*target.bind_group, 0, 0, 10, 1);
        ASSERT_EQ(pixels.size(), 40u);
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_NEAR(pixels[i * 4], expected[i][0], 1) << "column " << i;
            EXPECT_NEAR(pixels[i * 4 + 1], expected[i][1], 1) << "column " << i;
            EXPECT_EQ(pixels[i * 4 + 2], 0) << "column " << i;
        }
    });
}

TEST_F(PainterOnDevice, TextAmongTintedQuadsIsShadedAsTextAndSplitsOffOnceTheTintShaderIsThere) {
    on_each_backend([&] {
        gpu::Device& device = renderer->device();
        // Half-covered white: as text in dark ink it weighs more than half, tinted exactly half.
        const std::uint8_t half[4] = {255, 255, 255, 128};
        const Texture glyph = Texture::build(&device, 1, 1, half, gpu::TextureFormat::Rgba8UnormSrgb, false);
        const Color ink = Color::from_srgb8(0, 0, 0, 1);
        struct Case {
            bool tint_shader;
            // Per batch: its first vertex and whether the tint shader draws it.
            std::vector<std::pair<std::uint32_t, bool>> batches;
        };
        const Case cases[] = {
            // The full shader draws the four quads of the one texture in one batch.
            {false, {{0, false}}},
            // With the tint shader each change between tinted and text quads starts a batch.
            {true, {{0, true}, {6, false}, {12, true}, {18, false}}},
        };
        std::vector<std::vector<int>> drawn;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tint_shader ? "with the tint shader" : "with the full shader alone");
            auto made = Painter::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
            ASSERT_TRUE(made.has_value()) << made.error();
            Painter& painter = **made;
            if (c.tint_shader) {
                ASSERT_TRUE(painter.add_tint_shader().has_value());
            }
            const auto text = [&](float x) {
                painter.push_quad(glyph.id, glyph.bind_group, Quad{{x, 0, 1, 1}, 0, 0, 1, 1, ink, ShadeMode::Text},
                                  PipelineKind::Sprite);
            };

            Texture target = Texture::render_target(&device, 4, 1, gpu::TextureFormat::Rgba8UnormSrgb);
            painter.begin(4, 1);
            painter.draw_texture(glyph, {0, 0, 1, 1}, {0, 0, 1, 1}, ink);  // tinted
            text(1);
            painter.draw_texture(glyph, {2, 0, 1, 1}, {0, 0, 1, 1}, ink);  // tinted again
            text(3);
            {
                gpu::RenderPass pass("test-pass", *target.bind_group, gpu::ClearColor{1, 1, 1, 1});
                painter.flush(pass);
            }
            std::vector<std::pair<std::uint32_t, bool>> batches;
            for (const Batch& b : painter.batches()) batches.emplace_back(b.first_vertex, b.tint_only);
            EXPECT_EQ(batches, c.batches);
            const std::vector<std::uint8_t> bytes = device.read_pixels(*target.bind_group, 0, 0, 4, 1);
            ASSERT_EQ(bytes.size(), 16u);
            const std::vector<int> pixels(bytes.begin(), bytes.end());
            EXPECT_NEAR(pixels[4], pixels[12], 1) << "text alike wherever it stands";
            EXPECT_LT(pixels[4] + 20, pixels[0]) << "text darker than the same texel tinted";
            EXPECT_NEAR(pixels[0], pixels[8], 1) << "tinted alike wherever it stands";
            drawn.push_back(pixels);
        }
        ASSERT_EQ(drawn.size(), 2u);
        for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(drawn[0][i], drawn[1][i], 1) << "byte " << i;
    });
}

TEST_F(PainterOnDevice, ATexturesFilteringChangesFromTheNextPassOn) {
    on_each_backend([&] {
        gpu::Device& device = renderer->device();
        auto made = Painter::create(device, gpu::TextureFormat::Rgba8UnormSrgb);
        ASSERT_TRUE(made.has_value()) << made.error();
        Painter& painter = **made;
        // Black and white texels stretched over eight pixels: nearest shows each half flat, linear a ramp.
        const std::uint8_t bytes[8] = {0, 0, 0, 255, 255, 255, 255, 255};
        const Texture two = Texture::build(&device, 2, 1, bytes, gpu::TextureFormat::Rgba8Unorm, false);
        Texture target = Texture::render_target(&device, 8, 1, gpu::TextureFormat::Rgba8Unorm);
        const auto draw = [&] {
            painter.begin(8, 1);
            painter.draw_texture(two, {0, 0, 8, 1}, {0, 0, 2, 1}, Color{1, 1, 1, 1});
            {
                gpu::RenderPass pass("test-pass", *target.bind_group, gpu::ClearColor{0, 0, 0, 1});
                painter.flush(pass);
            }
            return device.read_pixels(*target.bind_group, 0, 0, 8, 1);
        };
        std::vector<std::uint8_t> row = draw();
        EXPECT_EQ(row[3 * 4], 0);
        EXPECT_EQ(row[4 * 4], 255);

        two.bind_group->set_filter(gpu::Filter::Linear);
        EXPECT_EQ(two.bind_group->filter(), gpu::Filter::Linear);
        row = draw();
        // Pixel 3's centre lies 3/8 of the way from the black texel's centre to the white one's, pixel 4's 5/8;
        // the outer pixels lie beyond the centres, where the edge texels hold.
        EXPECT_NEAR(row[3 * 4], 96, 3);
        EXPECT_NEAR(row[4 * 4], 159, 3);
        EXPECT_EQ(row[0], 0);
        EXPECT_EQ(row[7 * 4], 255);

        two.bind_group->set_filter(gpu::Filter::Nearest);
        row = draw();
        EXPECT_EQ(row[3 * 4], 0);
        EXPECT_EQ(row[4 * 4], 255);
    });
}

}  // namespace
}  // namespace kemu::graphics
