/*
 * Opens a window and renderer for a test, collects the pixels of each frame rendered, and compares
 * the frames two back ends produce. SetUp opens the first pair; on_each_backend replaces it per
 * back end, runs the test's body, which adds frames through render_frame, and then matches the two
 * frame lists by index. The pixel helpers read only the latest frame, so they need a render_frame
 * first.
 */
#include "graphics/support/render_fixture.hpp"

#include <cstdlib>
#include <string>

namespace kemu::graphics::testing {

void RenderTest::SetUp() {
    std::string why;
    if (!ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    assets = std::make_unique<AssetsFixture>();
    open_renderer(api);
}

void RenderTest::open_renderer(GraphicsApi with) {
    // The renderer goes before the window it draws on, and the frame list is emptied so that each
    // back end's run starts from zero.
    renderer.reset();
    window.reset();
    frames.clear();
    window = std::make_unique<GlWindow>(width, height, encoding);
    ASSERT_TRUE(*window);
    auto made = Renderer::new_with_api({window->get(), nullptr}, with);
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    renderer = std::move(*made);
    renderer->keep_frame_pixels(true);
    renderer->resize(width, height);
}

void RenderTest::render_frame() {
    ASSERT_TRUE(renderer->render().has_value());
    frame = renderer->read_frame_pixels();
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(width) * height * 4);
    frames.push_back(frame);
}

void RenderTest::on_each_backend(const std::function<void()>& body, int tolerance) {
    struct Run {
        GraphicsApi api;
        const char* backend;
        std::vector<std::vector<std::uint8_t>> frames;
    };
    Run runs[] = {{GraphicsApi::Vulkan, "Vulkan", {}}, {GraphicsApi::OpenGl, "Gl", {}}};
    for (Run& run : runs) {
        SCOPED_TRACE(std::string("on ") + run.backend);
        open_renderer(run.api);
        // A fatal assertion in a helper returns only from that helper, so the loop has to check
        // for it before using the renderer.
        if (HasFatalFailure()) return;
        // A back end that is not there would be replaced by the other one: both must really draw.
        ASSERT_EQ(renderer->device().adapter().backend, run.backend);
        body();
        if (HasFatalFailure()) return;
        run.frames = frames;
    }
    ASSERT_EQ(runs[0].frames.size(), runs[1].frames.size());
    for (std::size_t f = 0; f < runs[0].frames.size(); ++f) {
        const auto& vk = runs[0].frames[f];
        const auto& gl = runs[1].frames[f];
        ASSERT_EQ(vk.size(), gl.size());
        int worst = 0;
        std::size_t worst_at = 0;
        std::size_t over = 0;
        for (std::size_t i = 0; i < vk.size(); ++i) {
            const int d = std::abs(int(vk[i]) - int(gl[i]));
            over += d > tolerance ? 1 : 0;
            if (d > worst) worst = d, worst_at = i;
        }
        // A byte index becomes a place in the picture: 1234 is channel 2 of pixel 308, which at
        // width 96 is (20, 3).
        const std::size_t p = worst_at / 4;
        EXPECT_LE(worst, tolerance) << "frame " << f << ": " << over << " channels over " << tolerance
                                    << ", the worst at pixel (" << p % width << ", " << p / width << ") channel "
                                    << worst_at % 4 << ": Vulkan " << int(vk[worst_at]) << ", OpenGL ES "
                                    << int(gl[worst_at]);
    }
}

Pixel RenderTest::pixel(std::uint32_t x, std::uint32_t y) const {
    // Rows are packed with no padding: pixel (5, 2) starts at byte (2 * 96 + 5) * 4 = 788.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {frame[at], frame[at + 1], frame[at + 2], frame[at + 3]};
}

std::optional<std::array<std::uint32_t, 4>> RenderTest::drawn_bounds() const {
    std::optional<std::array<std::uint32_t, 4>> box;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (pixel(x, y) == clear) continue;
            if (!box) {
                // The far edges are one past the pixel, so a lone one at (5, 2) gives {5, 2, 6,
                // 3}.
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
