// The painter on a real device: a pass spread over several small vertex buffers draws every quad, and
// scissors cut batches while unscissored batches after them draw whole.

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

}  // namespace
}  // namespace kemu::graphics
