#pragma once
// A renderer on a private GL ES window, with the frame read back after each render.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"

namespace kemu::graphics::testing {

using Pixel = std::array<std::uint8_t, 4>;

// How far a channel of a frame drawn on Vulkan may stray from the same frame drawn on OpenGL ES: one step.
// Both blend in linear light and store sRGB, but each driver converts to and from sRGB and interpolates
// filtered samples with its own rounding, which moves a channel by at most one of its 256 steps.
inline constexpr int backend_tolerance = 1;

// The picture behind everything, as the login screen installs it: read and fitted, then uploaded.
inline bool load_background(Renderer& renderer, const std::filesystem::path& path) {
    return renderer.set_background(path, load_image_fitted(path, background_max_side));
}
// The same for frames that place a linearly filtered picture of sharp edges at a fractional position (the
// composed map of a walking player, scaled to the screen's squares): the rasteriser snaps the quad's corners to
// its sub-pixel grid counted from the frame's top on Vulkan and from its bottom on GL's window, so a texture
// coordinate lands a 256th of a pixel apart and the filter mixes a dark and a light texel a little differently.
inline constexpr int filtered_tolerance = 8;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Renders the queued frame and reads it back.
    void render_frame();
    // Runs `body` on each back end in turn, Vulkan then OpenGL ES, each on a fresh window and renderer (the
    // one SetUp made is dropped), then checks that every frame the two rendered agrees within
    // `tolerance` (backend_tolerance unless the frames filter sharp edges at fractional places, see
    // filtered_tolerance), frame by frame.
    void on_each_backend(const std::function<void()>& body, int tolerance = backend_tolerance);
    Pixel pixel(std::uint32_t x, std::uint32_t y) const;
    // The bounding box (x0, y0, x1, y1 exclusive) of pixels that differ from the clear colour; none if all clear.
    std::optional<std::array<std::uint32_t, 4>> drawn_bounds() const;

    static constexpr int width = 96;
    static constexpr int height = 80;
    static constexpr Pixel clear{22, 22, 28, 255};

    // The window's kind, set before SetUp: an sRGB window takes the frame directly, a linear one through the
    // frame texture.
    platform::WindowEncoding encoding = platform::WindowEncoding::Srgb;
    // The back end the renderer is made on; Auto takes Vulkan where it answers.
    GraphicsApi api = GraphicsApi::Auto;

    std::unique_ptr<AssetsFixture> assets;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::uint8_t> frame;
    // Every frame rendered since the renderer was made.
    std::vector<std::vector<std::uint8_t>> frames;

private:
    void open_renderer(GraphicsApi with);
};

}  // namespace kemu::graphics::testing
