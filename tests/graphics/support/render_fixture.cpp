#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics::testing {

void RenderTest::SetUp() {
    std::string why;
    if (!ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    assets = std::make_unique<AssetsFixture>();
    window = std::make_unique<GlWindow>(width, height, encoding);
    ASSERT_TRUE(*window);
    auto made = Renderer::create({window->get(), nullptr});
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    renderer = std::move(*made);
    renderer->keep_frame_pixels(true);
    renderer->resize(width, height);
}

void RenderTest::render_frame() {
    ASSERT_TRUE(renderer->render().has_value());
    frame = renderer->read_frame_pixels();
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(width) * height * 4);
}

Pixel RenderTest::pixel(std::uint32_t x, std::uint32_t y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
}

std::optional<std::array<std::uint32_t, 4>> RenderTest::drawn_bounds() const {
    std::optional<std::array<std::uint32_t, 4>> box;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (pixel(x, y) == clear) continue;
            if (!box) {
                box = std::array<std::uint32_t, 4>{x, y, x + 1, y + 1};
            } else {
                (*box)[0] = std::min((*box)[0], x);
                (*box)[1] = std::min((*box)[1], y);
                (*box)[2] = std::max((*box)[2], x + 1);
                (*box)[3] = std::max((*box)[3], y + 1);
            }
        }
    }
    return box;
}

}  // namespace kemu::graphics::testing
