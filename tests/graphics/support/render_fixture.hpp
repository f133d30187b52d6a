#pragma once
// A renderer on a private GL ES window, with the frame read back after each render.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"

namespace kemu::graphics::testing {

using Pixel = std::array<std::uint8_t, 4>;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Renders the queued frame and reads it back.
    void render_frame();
    Pixel pixel(std::uint32_t x, std::uint32_t y) const;
    // The bounding box (x0, y0, x1, y1 exclusive) of pixels that differ from the clear colour; none if all clear.
    std::optional<std::array<std::uint32_t, 4>> drawn_bounds() const;

    static constexpr int width = 96;
    static constexpr int height = 80;
    static constexpr Pixel clear{22, 22, 28, 255};

    // The window's kind, set before SetUp: an sRGB window takes the frame directly, a linear one through the
    // frame texture.
    platform::WindowEncoding encoding = platform::WindowEncoding::Srgb;

    std::unique_ptr<AssetsFixture> assets;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::uint8_t> frame;
};

}  // namespace kemu::graphics::testing
