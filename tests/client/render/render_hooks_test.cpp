// The renderer's optional stages as the client hooks them in: the upscaling filter always, and one screenshot
// when a maintainer names a file in VANDEL_SCREENSHOT.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "client/app/render/render_hooks.hpp"
#include "graphics/renderer.hpp"
#include "graphics/screenshot.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "support/wait_until.hpp"

namespace vandel::app::render {
namespace {

namespace fs = std::filesystem;
namespace kg = kemu::graphics;

// Checks the screenshot hook from its environment variable to the file on disk. The first test
// reads the target alone, the second installs the hooks on a real renderer in a small window and
// renders until the picture is saved. The variable belongs to the whole process, so both tests
// unset it again for those that follow.
TEST(RenderHooks, ScreenshotTargetComesFromTheEnvironmentWhenNotEmpty) {
    ::unsetenv("VANDEL_SCREENSHOT");
    EXPECT_FALSE(screenshot_target_from_env().has_value());
    ::setenv("VANDEL_SCREENSHOT", "", 1);
    // A variable set to nothing counts as not set.
    EXPECT_FALSE(screenshot_target_from_env().has_value());
    ::setenv("VANDEL_SCREENSHOT", "/tmp/a b.png", 1);
    EXPECT_EQ(screenshot_target_from_env(), fs::path("/tmp/a b.png"));
    ::unsetenv("VANDEL_SCREENSHOT");
}

TEST(RenderHooks, NamedFileReceivesOneFrame) {
    std::string why;
    if (!kg::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    // The process number keeps test runs side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("vandel-hooks-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path target = dir / "first frame.png";
    ::setenv("VANDEL_SCREENSHOT", target.c_str(), 1);

    kg::testing::AssetsFixture assets;
    kg::testing::GlWindow window(40, 30);
    ASSERT_TRUE(window);
    auto made = kg::Renderer::create({window.get(), nullptr});
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    kg::Renderer& renderer = **made;
    renderer.resize(40, 30);
    // The target is read during installation, so the variable can be unset right after it.
    const auto capture = install_render_hooks(renderer);
    ::unsetenv("VANDEL_SCREENSHOT");
    ASSERT_TRUE(capture);

    renderer.queue_fill({0, 0, 40, 30}, kg::Color::from_srgb8(0, 128, 255, 1.0f));
    // Frames until the read-back is saved: a software renderer on a loaded machine may take seconds.
    ASSERT_TRUE(vandel::testing::wait_until([&] { return renderer.render().has_value() && !capture->pending(); },
                                            std::chrono::seconds(20)));
    // However many frames the wait took, only one capture is made.
    ASSERT_EQ(capture->results().size(), 1u);
    EXPECT_EQ(capture->results()[0].state, kg::CaptureState::Saved);

    // libpng's simplified reader needs a zeroed structure with its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, target.c_str()), 0);
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    // Only the header was read, so the reader's state must be released by hand.
    png_image_free(&image);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vandel::app::render
