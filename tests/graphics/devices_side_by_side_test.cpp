// A device of each back end open at once: every object belongs to the device that made it and draws there,
// whichever device made or drew something last.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/gpu/gl/gl_backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/gpu/vulkan/vulkan_backend.hpp"
#include "graphics/painter.hpp"
#include "graphics/support/gl_window.hpp"

namespace kemu::graphics {
namespace {

TEST(DevicesSideBySide, EveryObjectDrawsOnTheDeviceThatMadeIt) {
    std::string why;
    if (!testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    testing::GlWindow gl_window(16, 16);
    testing::GlWindow vulkan_window(16, 16);
    ASSERT_TRUE(gl_window);
    ASSERT_TRUE(vulkan_window);
    auto gl = gpu::gl::open_device(gl_window.get());
    ASSERT_TRUE(gl.has_value()) << gl.error();
    auto vulkan = gpu::vulkan::open_device(vulkan_window.get());
    ASSERT_TRUE(vulkan.has_value()) << vulkan.error().text;

    struct Side {
        gpu::Device* device;
        const char* backend;
        // The red of the fill drawn on this device; sRGB bytes, stored as they are into an sRGB target.
        std::uint8_t red;
        std::unique_ptr<Painter> painter;
        Texture target;
    };
    std::array<Side, 2> sides{Side{gl->get(), "Gl", 60, nullptr, {}}, Side{vulkan->get(), "Vulkan", 200, nullptr, {}}};

    // 1. Every object of both devices is made, one device after the other, before anything draws.
    for (Side& s : sides) {
        ASSERT_EQ(s.device->adapter().backend, s.backend);
        auto made = Painter::create(*s.device, gpu::TextureFormat::Rgba8UnormSrgb);
        ASSERT_TRUE(made.has_value()) << s.backend << ": " << made.error();
        s.painter = std::move(*made);
        s.target = Texture::render_target(s.device, 4, 4, gpu::TextureFormat::Rgba8UnormSrgb);
    }

    // 2. Passes in turn, the device made last drawing first.
    for (auto s = sides.rbegin(); s != sides.rend(); ++s) {
        s->painter->begin(4, 4);
        s->painter->fill_rect({0, 0, 4, 4}, Color::from_srgb8(s->red, 0, 0, 1));
        gpu::RenderPass pass("test-pass", *s->target.bind_group, gpu::ClearColor{0, 0, 0, 1});
        s->painter->flush(pass);
    }

    // 3. Each target holds its own device's fill.
    for (const Side& s : sides) {
        const std::vector<std::uint8_t> pixels = s.device->read_pixels(*s.target.bind_group, 0, 0, 4, 4);
        ASSERT_EQ(pixels.size(), 4u * 4u * 4u) << s.backend;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            EXPECT_EQ((std::array<std::uint8_t, 4>{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}),
                      (std::array<std::uint8_t, 4>{s.red, 0, 0, 255}))
                << s.backend << " pixel " << i / 4;
        }
    }
}

}  // namespace
}  // namespace kemu::graphics
