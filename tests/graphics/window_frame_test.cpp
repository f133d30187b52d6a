// The frame drawn straight into an sRGB window and the frame drawn into a texture and copied out to a linear
// window: the same bytes, read back top row first however they are read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "graphics/gpu/gpu.hpp"
#include "graphics/image.hpp"
#include "graphics/light_map.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "graphics/support/render_fixture.hpp"

namespace kemu::graphics {
namespace {

using platform::WindowEncoding;
using testing::Pixel;

// One way a frame reaches its window. The encoding is what open_form asks for; into_window is not
// an input but the path the device is then expected to report.
struct Form {
    const char* name;
    WindowEncoding encoding;
    bool into_window;
};
// The order matters: the first test stores its frames by this index and reports index 0 as the
// window and 1 as the texture.
constexpr Form forms[] = {{"straight into the window", WindowEncoding::Srgb, true},
                          {"through the frame texture", WindowEncoding::Linear, false}};

// queue_busy_scene writes 96 and 80 out as plain numbers for its full-frame rectangles, so a
// change here has to be made there too.
constexpr int window_width = 96;
constexpr int window_height = 80;

// A renderer on a window of its own kind, its frames kept readable.
struct FormRenderer {
    // Declared before the renderer so that it is destroyed after it: the renderer was created on
    // this window.
    std::unique_ptr<testing::GlWindow> window;
    std::unique_ptr<Renderer> renderer;
};

// An empty result has two meanings, told apart by why: the callers skip the test when it holds a
// text and fail when it is still empty. Only the display check is handed why, so a window or
// renderer that cannot be made counts as a failure.
std::optional<FormRenderer> open_form(const Form& form, std::string* why) {
    if (!testing::ensure_display(why)) return std::nullopt;
    FormRenderer made;
    made.window = std::make_unique<testing::GlWindow>(window_width, window_height, form.encoding);
    if (!*made.window) return std::nullopt;
    // The two forms are the GL back end's: a window drawn into straight, or through a frame texture.
    auto renderer = Renderer::new_with_api({made.window->get(), nullptr}, GraphicsApi::OpenGl);
    if (!renderer) return std::nullopt;
    made.renderer = std::move(*renderer);
    made.renderer->keep_frame_pixels(true);
    made.renderer->resize(window_width, window_height);
    return made;
}

// Everything that blends, filters or cuts: a smoothly scaled background, sprites whose channels run through
// every byte value (one at half alpha), translucent and clipped fills, text, and a light map.
void queue_busy_scene(Renderer& r, const std::filesystem::path& background) {
    std::vector<std::uint8_t> sprite(32 * 32 * 4);
    // The casts keep the low eight bits, and as the steps 1, 3 and 7 are odd, each colour channel
    // passes through all 256 values four times. Pixel 101 gets 101, 304 - 256 = 48, 712 - 512 =
    // 200 and alpha 255; pixel 100 is fully transparent.
    for (std::size_t i = 0; i < 1024; ++i) {
        sprite[i * 4] = static_cast<std::uint8_t>(i);
        sprite[i * 4 + 1] = static_cast<std::uint8_t>(i * 3 + 1);
        sprite[i * 4 + 2] = static_cast<std::uint8_t>(i * 7 + 5);
        sprite[i * 4 + 3] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : 255);
    }
    ASSERT_TRUE(r.upload_sprite(1, sprite).has_value());
    ASSERT_TRUE(testing::load_background(r, background));
    r.show_background = true;
    r.show_sprite(1, {3, 5, 32, 32}, 1.0f);
    r.show_sprite(1, {40, 20, 32, 32}, 0.5f);
    r.queue_fill({20, 40, 50, 30}, Color::from_srgb8(20, 200, 90, 0.35f));
    // The clip's edges fall between pixels, 61.5 to 78.5 across and 3.2 to 12.2 down, so both
    // forms must round them alike. The fill covers the whole frame and leaves the shape to the
    // clip.
    r.push_clip({61.5f, 3.2f, 17.0f, 9.0f});
    r.queue_fill({0, 0, 96, 80}, Color::from_srgb8(250, 250, 250, 0.8f));
    r.pop_clip();
    r.queue_text("Quill", Color::from_srgb8(255, 230, 120, 1.0f), 50.0f, 55.0f, 14.0f);
    std::vector<Color> cells(4 * 4, Color::from_srgb8(255, 255, 255, 1.0f));
    cells[5] = Color::from_srgb8(60, 40, 120, 1.0f);
    cells[10] = Color::from_srgb8(0, 0, 0, 1.0f);
    r.queue_lightmap(4, 4, cells, {0, 0, 64, 64}, {0, 0, 96, 80});
}

TEST(WindowFrame, DrawnStraightIntoTheWindowItHoldsTheBytesTheFrameTextureHeld) {
    testing::AssetsFixture assets;
    RgbaImage picture{23, 19, std::vector<std::uint8_t>(23 * 19 * 4)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // A row is 23 * 4 = 92 bytes, so i / 92 adds the row number to the pattern. Byte 92, the
        // first of row 1, becomes (3404 + 1) % 256 = 77.
        picture.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 37 + i / 92);
    }
    const auto background = assets.dir() / "busy-bg.png";
    ASSERT_TRUE(write_png(background, picture).has_value());

    std::vector<std::uint8_t> frames[2];
    for (int f = 0; f < 2; ++f) {
        SCOPED_TRACE(forms[f].name);
        std::string why;
        auto drawn = open_form(forms[f], &why);
        if (!drawn && !why.empty()) GTEST_SKIP() << "no display: " << why;
        ASSERT_TRUE(drawn.has_value());
        // Without this check both rounds could take the same path, and equal bytes would prove
        // nothing.
        ASSERT_EQ(drawn->renderer->device().draws_into_window(), forms[f].into_window);
        queue_busy_scene(*drawn->renderer, background);
        ASSERT_TRUE(drawn->renderer->render().has_value());
        frames[f] = drawn->renderer->read_frame_pixels();
        ASSERT_EQ(frames[f].size(), static_cast<std::size_t>(window_width) * window_height * 4);
    }
    std::size_t differing = 0;
    // Starts one past the last byte and only drops when bytes differ. The message below indexes
    // the frames with it, which is in range because gtest evaluates the streamed text only when
    // the check fails.
    std::size_t first = frames[0].size();
    for (std::size_t at = 0; at < frames[0].size(); ++at) {
        if (frames[0][at] == frames[1][at]) continue;
        ++differing;
        first = std::min(first, at);
    }
    EXPECT_EQ(differing, 0u) << "first at pixel " << first / 4 << " channel " << first % 4 << ": "
                             << int(frames[0][first]) << " in the window, " << int(frames[1][first])
                             << " through the texture";
}

TEST(WindowFrame, ReadBackIsTopRowFirstInBothFormsAndAnyFrameSize) {
    struct Case {
        const Form& form;
        std::uint32_t width, height;  // the frame's size; the window stays 96 x 80
    };
    // The smaller frame shows whether rows are flipped by the right height: counting from the
    // window's 80 rows instead of the frame's 48 would be 32 rows off.
    const Case cases[] = {{forms[0], 96, 80}, {forms[1], 96, 80}, {forms[0], 64, 48}, {forms[1], 64, 48}};
    const Pixel red{255, 0, 0, 255};
    const Pixel green{0, 255, 0, 255};
    const Pixel clear{22, 22, 28, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.form.name << ", frame " << c.width << " x " << c.height);
        testing::AssetsFixture assets;
        std::string why;
        auto drawn = open_form(c.form, &why);
        if (!drawn && !why.empty()) GTEST_SKIP() << "no display: " << why;
        ASSERT_TRUE(drawn.has_value());
        Renderer& r = *drawn->renderer;
        r.resize(c.width, c.height);
        // The top two rows red; a scissored green block 7 wide and 3 high at (5, 10).
        r.queue_fill({0, 0, static_cast<float>(c.width), 2}, Color::from_srgb8(255, 0, 0, 1.0f));
        r.push_clip({5, 10, 7, 3});
        r.queue_fill({0, 0, static_cast<float>(c.width), static_cast<float>(c.height)},
                     Color::from_srgb8(0, 255, 0, 1.0f));
        r.pop_clip();
        // The same block read a frame later through a pixel-pack buffer, as captures read it.
        std::optional<gpu::Readback> block;
        // The hook runs inside render() and fills block by reference. Since block is declared
        // after drawn, the readback is destroyed before the renderer and its device.
        r.set_frame_capture({.before_present = [&](gpu::Device&, gpu::TextureObject& frame) {
                                 // Columns 4 to 12 and rows 9 to 13: the green block with a border
                                 // of one pixel on every side, so a shift in any direction shows.
                                 block.emplace(frame, 4, 9, 9, 5);
                             },
                             .after_present = [](gpu::Device&) {}});
        ASSERT_TRUE(r.render().has_value());

        const std::vector<std::uint8_t> frame = r.read_frame_pixels();
        ASSERT_EQ(frame.size(), std::size_t{c.width} * c.height * 4);
        const auto at = [&](std::uint32_t x, std::uint32_t y) {
            const std::size_t i = (std::size_t{y} * c.width + x) * 4;
            return Pixel{frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
        };
        // The probes sit on both sides of each edge they test: row 1 is red and row 2 is not, (5,
        // 10) and (11, 12) are the green block's opposite corners, and (5, 13) and (12, 10) lie
        // just outside it.
        EXPECT_EQ(at(0, 0), red);
        EXPECT_EQ(at(c.width - 1, 1), red);
        EXPECT_NE(at(0, 2), red);
        EXPECT_EQ(at(5, 10), green);
        EXPECT_EQ(at(11, 12), green);
        EXPECT_NE(at(5, 13), green);
        EXPECT_NE(at(12, 10), green);
        EXPECT_EQ(at(0, c.height - 1), clear);

        ASSERT_TRUE(block.has_value());
        const auto rows = block->try_map(true);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), 9u * 5u * 4u);
        for (std::uint32_t y = 0; y < 5; ++y) {
            for (std::uint32_t x = 0; x < 9; ++x) {
                const std::size_t i = (std::size_t{y} * 9 + x) * 4;
                const Pixel got{(*rows)[i], (*rows)[i + 1], (*rows)[i + 2], (*rows)[i + 3]};
                // Block pixel (1, 1) must equal frame pixel (5, 10), the green corner, so both
                // ways of reading have to agree on row order.
                EXPECT_EQ(got, at(4 + x, 9 + y)) << "block pixel " << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace kemu::graphics
