// A picture's texture: sides rounded up to powers of two, the picture in its top-left corner and its last row
// and column repeated once beyond it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/gpu/gpu.hpp"
#include "graphics/support/render_fixture.hpp"
#include "graphics/texture.hpp"

namespace kemu::graphics {
namespace {

// Every texel of a w x h picture its own colour, so that a misplaced one shows.
std::vector<std::uint8_t> numbered_picture(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> pixels(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = &pixels[(std::size_t{y} * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(10 + 40 * x);
            p[1] = static_cast<std::uint8_t>(20 + 60 * y);
            p[2] = static_cast<std::uint8_t>(200 - 7 * (x + y));
            p[3] = 255;
        }
    }
    return pixels;
}

using TextureOnDevice = testing::RenderTest;

TEST_F(TextureOnDevice, PictureFillsItsPowerOfTwoTextureFromTheTopLeftAndRepeatsItsEdgesOnce) {
    on_each_backend([&] {
        gpu::Device& device = renderer->device();
        struct Case {
            std::uint32_t w, h, tw, th;
        };
        for (const Case& c : {Case{3, 3, 4, 4}, Case{3, 4, 4, 4}, Case{4, 3, 4, 4}, Case{4, 4, 4, 4}, Case{5, 2, 8, 2},
                              Case{1, 1, 1, 1}}) {
            const std::vector<std::uint8_t> pixels = numbered_picture(c.w, c.h);
            const Texture t = Texture::picture(&device, c.w, c.h, pixels, gpu::TextureFormat::Rgba8UnormSrgb);
            ASSERT_NE(t.bind_group, nullptr);
            EXPECT_EQ(t.width, c.tw) << c.w << " x " << c.h;
            EXPECT_EQ(t.height, c.th) << c.w << " x " << c.h;
            EXPECT_EQ(t.bind_group->filter(), gpu::Filter::Linear);
            // The picture, unchanged (sRGB bytes are stored as given).
            EXPECT_EQ(device.read_pixels(*t.bind_group, 0, 0, c.w, c.h), pixels) << c.w << " x " << c.h;
            // The texel beyond the last column and the one below the last row, where the texture has them: what
            // is at the picture's edge next to them.
            const auto texel = [&](std::uint32_t x, std::uint32_t y) {
                return std::vector<std::uint8_t>(pixels.begin() + static_cast<std::ptrdiff_t>((y * c.w + x) * 4),
                                                 pixels.begin() + static_cast<std::ptrdiff_t>((y * c.w + x) * 4 + 4));
            };
            for (std::uint32_t y = 0; y < c.h && c.tw > c.w; ++y) {
                EXPECT_EQ(device.read_pixels(*t.bind_group, c.w, y, 1, 1), texel(c.w - 1, y)) << "row " << y;
            }
            for (std::uint32_t x = 0; x < c.w && c.th > c.h; ++x) {
                EXPECT_EQ(device.read_pixels(*t.bind_group, x, c.h, 1, 1), texel(x, c.h - 1)) << "column " << x;
            }
            if (c.tw > c.w && c.th > c.h) {
                EXPECT_EQ(device.read_pixels(*t.bind_group, c.w, c.h, 1, 1), texel(c.w - 1, c.h - 1));
            }
        }
        // Too few pixels for the size: no texture rather than a read past them.
        EXPECT_EQ(Texture::picture(&device, 3, 3, std::vector<std::uint8_t>(8 * 4), gpu::TextureFormat::Rgba8UnormSrgb)
                      .bind_group,
                  nullptr);
    });
}

}  // namespace
}  // namespace kemu::graphics
