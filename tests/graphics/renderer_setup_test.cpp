// Renderer set-up: back-end fallback, errors' texts, surface size and vertical sync, the cleared frame.

#include <algorithm>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/renderer.hpp"
#include "graphics/sprite_atlas.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "graphics/support/log_capture.hpp"

namespace kemu::graphics {
namespace {

// Checks two texts per error. Where a kind carries a detail, the display form puts it after a
// colon and the debug form puts it quoted in brackets after the kind's name; the other kinds have
// a fixed text and a bare name.
TEST(RendererError, DisplayAndDebugForms) {
    struct Case {
        RendererError error;
        std::string display;
        std::string debug;
    };
    const std::vector<Case> cases = {
        {RendererError::no_adapter(), "no compatible GPU adapter found", "NoAdapter"},
        {RendererError::request_device("x"), "failed to request device: x", "RequestDevice(\"x\")"},
        {RendererError::create_surface("no window"), "failed to create surface: no window",
         "CreateSurface(\"no window\")"},
        {{RendererError::Kind::SurfaceLost, {}}, "surface lost", "SurfaceLost"},
        {{RendererError::Kind::SurfaceOutdated, {}}, "surface outdated", "SurfaceOutdated"},
        {{RendererError::Kind::SurfaceOutOfMemory, {}}, "surface out of memory", "SurfaceOutOfMemory"},
        {{RendererError::Kind::SurfaceTimeout, {}}, "surface acquisition timed out", "SurfaceTimeout"},
        {RendererError::surface("Occluded"), "surface error: Occluded", "Surface(\"Occluded\")"},
        {{RendererError::Kind::ImageDecode, "bad"}, "failed to decode image: bad", "ImageDecode(\"bad\")"},
        {{RendererError::Kind::AssetIo, "gone"}, "asset io error: gone", "AssetIo(\"gone\")"},
        {RendererError::font("font asset not found: No such file"), "font: font asset not found: No such file",
         "Font(\"font asset not found: No such file\")"},
    };
    for (const Case& c : cases) {
        // Runs over the whole table even after a mismatch, since EXPECT does not end the test.
        EXPECT_EQ(to_string(c.error), c.display);
        EXPECT_EQ(debug_string(c.error), c.debug);
    }
}

// A fake back end that fails for the listed choices and records every attempt.
struct FakeBackend {
    std::vector<GraphicsApi> failing;
    // One error serves every listed choice, so a forced back end and Auto fail with the same error
    // when both are listed.
    RendererError failure = RendererError::no_adapter();
    std::vector<GraphicsApi> attempts;

    // The returned function keeps a pointer to this object, which must therefore outlive it and
    // must not be moved in between.
    std::function<std::expected<int, RendererError>(GraphicsApi)> opener() {
        return [this](GraphicsApi api) -> std::expected<int, RendererError> {
            // Recorded before the outcome is known, so that failed attempts are in the list too
            // and the order of tries can be compared.
            attempts.push_back(api);
            for (GraphicsApi f : failing) {
                if (f == api) return std::unexpected(failure);
            }
            // The number of the choice stands in for an opened device. It tells the test which
            // attempt succeeded: 0 for Auto and 3 for OpenGl in the table below.
            return static_cast<int>(api);
        };
    }
};

// Each row gives the choice asked for, the choices that fail, and the attempts, result and
// warnings expected. A failed forced choice leads to one further attempt with Auto; a failed Auto
// is final and is not tried twice.
TEST(BackendFallback, ForcedBackEndFallsBackToAutoOnceWithOneWarning) {
    struct Case {
        GraphicsApi requested;
        std::vector<GraphicsApi> failing;
        RendererError failure;
        std::vector<GraphicsApi> attempts;
        std::optional<int> opened;  // the api that opened, or none for the error
        std::size_t warnings;
    };
    const std::vector<Case> cases = {
        {GraphicsApi::DirectX12, {GraphicsApi::DirectX12}, RendererError::no_adapter(),
         {GraphicsApi::DirectX12, GraphicsApi::Auto}, 0, 1},
        {GraphicsApi::Vulkan, {GraphicsApi::Vulkan}, RendererError::create_surface("x"),
         {GraphicsApi::Vulkan, GraphicsApi::Auto}, 0, 1},
        {GraphicsApi::OpenGl, {}, RendererError::no_adapter(), {GraphicsApi::OpenGl}, 3, 0},
        // No usable GPU at all: Auto's error is returned, with no warning when Auto was asked for.
        {GraphicsApi::Auto, {GraphicsApi::Auto}, RendererError::no_adapter(), {GraphicsApi::Auto}, std::nullopt, 0},
        {GraphicsApi::OpenGl, {GraphicsApi::OpenGl, GraphicsApi::Auto}, RendererError::no_adapter(),
         {GraphicsApi::OpenGl, GraphicsApi::Auto}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so warnings from one row are not counted in the next.
        testing::LogCapture log;
        FakeBackend backend{c.failing, c.failure, {}};
        auto result = open_with_fallback<int>(c.requested, backend.opener());
        EXPECT_EQ(backend.attempts, c.attempts);
        if (c.opened) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(*result, *c.opened);
        } else {
            ASSERT_FALSE(result.has_value());
            // One text fits both failing rows because both use no_adapter as their error.
            EXPECT_EQ(to_string(result.error()), "no compatible GPU adapter found");
        }
        const auto warnings = log.lines_at(spdlog::level::warn);
        // Must be an ASSERT: the checks below index the first warning.
        ASSERT_EQ(warnings.size(), c.warnings);
        if (c.warnings == 1) {
            // The warning names the choice that was asked for, not the one that opened, and gives
            // the error in its debug form.
            EXPECT_NE(warnings[0].find(std::string("api=") + std::string(to_string(c.requested))), std::string::npos);
            EXPECT_NE(warnings[0].find("error=" + debug_string(c.failure)), std::string::npos) << warnings[0];
        }
    }
}

// Base for the tests that need a real window. A skip raised in SetUp keeps the test body from
// running, so those tests can assume a display.
class RendererOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    }
};

TEST_F(RendererOnWindow, ForcedDirectX12FallsBackToAWorkingRenderer) {
    testing::AssetsFixture assets;
    testing::GlWindow window(64, 48);
    ASSERT_TRUE(window);
    // Started before the renderer is created, because both the fallback warning and the adapter
    // line are logged during creation.
    testing::LogCapture log;
    auto renderer = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::DirectX12);
    ASSERT_TRUE(renderer.has_value()) << to_string(renderer.error());
    // Exactly one warning, for the forced back end that could not be opened; the successful second
    // attempt must add none.
    EXPECT_EQ(log.lines_at(spdlog::level::warn).size(), 1u);
    EXPECT_TRUE((*renderer)->software_adapter());
    const auto infos = log.lines_at(spdlog::level::info);
    EXPECT_TRUE(std::any_of(infos.begin(), infos.end(),
                            [](const std::string& line) { return line.rfind("graphics adapter backend=", 0) == 0; }));
}

TEST_F(RendererOnWindow, EmptyFrameIsClearedToTheFrameColourAtTheSurfaceSize) {
    testing::AssetsFixture assets;
    testing::GlWindow window(64, 48);
    ASSERT_TRUE(window);
    // On GL, whose presentation modes are fixed (see the present-mode comment below).
    auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::OpenGl);
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    Renderer& renderer = **made;
    // Switched on before any frame is drawn, so that the pixels of the last frame are there for
    // read_frame_pixels at the end.
    renderer.keep_frame_pixels(true);
    EXPECT_EQ(renderer.width(), 64u);
    EXPECT_EQ(renderer.height(), 48u);

    // A zero size is raised to 1 x 1, so the surface never has an empty side.
    renderer.resize(0, 0);
    EXPECT_EQ(renderer.width(), 1u);
    EXPECT_EQ(renderer.height(), 1u);
    // A size different from the window's 64 x 48, so the pixel count below shows that the frame
    // follows resize and not the size at creation.
    renderer.resize(20, 10);
    // GL swaps wait for vertical blank or do not: without mailbox, vertical sync off is immediate.
    EXPECT_EQ(renderer.present_mode(), gpu::PresentMode::Fifo);
    renderer.set_vsync(false);
    EXPECT_EQ(renderer.present_mode(), gpu::PresentMode::Immediate);
    // Setting the same value again must change nothing; the switch back to true then shows that
    // the mode is not stuck.
    renderer.set_vsync(false);
    EXPECT_EQ(renderer.present_mode(), gpu::PresentMode::Immediate);
    renderer.set_vsync(true);
    EXPECT_EQ(renderer.present_mode(), gpu::PresentMode::Fifo);
    EXPECT_EQ(renderer.width(), 20u);  // a mode change keeps the size
    testing::LogCapture log;
    // Two frames are drawn so that a message logged per frame would be counted twice and fail the
    // check.
    ASSERT_TRUE(renderer.render().has_value());
    ASSERT_TRUE(renderer.render().has_value());
    // The start-up milestone is logged for the first presented frame only.
    const auto info = log.lines_at(spdlog::level::info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "first frame presented"), 1);
    const std::vector<std::uint8_t> pixels = renderer.read_frame_pixels();
    // 20 x 10 pixels of 4 bytes make 800 bytes, with no padding between rows. The loop below
    // relies on a length that divides by 4.
    ASSERT_EQ(pixels.size(), 20u * 10u * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // ASSERT ends the test at the first wrong pixel instead of reporting up to 200 of them.
        ASSERT_EQ(pixels[i + 0], 22);
        ASSERT_EQ(pixels[i + 1], 22);
        ASSERT_EQ(pixels[i + 2], 28);
        ASSERT_EQ(pixels[i + 3], 255);
    }
}

TEST_F(RendererOnWindow, MissingRegularFaceFailsCreationAndMissingOptionalFacesFallBack) {
    // The three blocks share this window, so a creation that fails must leave it usable for the
    // next attempt. Each block has its own assets fixture, gone before the next one is made.
    testing::GlWindow window(32, 32);
    ASSERT_TRUE(window);
    {
        // The fixture is given the names of the font files to leave out.
        testing::AssetsFixture assets({"DejaVuSans.ttf"});
        auto made = Renderer::create({window.get(), nullptr});
        ASSERT_FALSE(made.has_value());
        EXPECT_EQ(made.error().kind, RendererError::Kind::Font);
        // The end of this message is the system's own text for a missing file.
        EXPECT_EQ(to_string(made.error()), "font: font asset not found: No such file or directory");
    }
    {
        testing::AssetsFixture assets;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before it is renamed below.
        std::ofstream(assets.dir() / "fonts" / "broken.ttf") << "not a font";
        // The real font's entry is removed first and the broken file takes over its name, so
        // nothing is ever written into the real font through that name.
        std::filesystem::remove(assets.dir() / "fonts" / "DejaVuSans.ttf");
        std::filesystem::rename(assets.dir() / "fonts" / "broken.ttf", assets.dir() / "fonts" / "DejaVuSans.ttf");
        auto made = Renderer::create({window.get(), nullptr});
        ASSERT_FALSE(made.has_value());
        // Only the start is compared; what follows the prefix is the parser's reason.
        EXPECT_EQ(to_string(made.error()).rfind("font: failed to parse font: ", 0), 0u) << to_string(made.error());
    }
    {
        testing::AssetsFixture assets({"DejaVuSans-Bold.ttf"});
        testing::LogCapture log;
        auto made = Renderer::create({window.get(), nullptr});
        ASSERT_TRUE(made.has_value()) << to_string(made.error());
        const auto warnings = log.lines_at(spdlog::level::warn);
        // The other optional faces are present, so the missing bold one must be the only warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("font face missing; its text falls back to the regular face e=", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find("rel=fonts/DejaVuSans-Bold.ttf"), std::string::npos);
        // Bold text is measured (and so drawn) in the regular face.
        Renderer& r = **made;
        // Exact comparison of the widths works here because both calls measure the same text at
        // the same size in the same face.
        EXPECT_EQ(r.measure_text_styled(FontStyle::Bold, "Weight", 14), r.measure_text("Weight", 14));
        // The oblique face is still there and must go on measuring text after the bold one fell
        // back.
        EXPECT_NE(r.measure_text_styled(FontStyle::Oblique, "Weight", 14), 0.0f);
    }
}

TEST_F(RendererOnWindow, SpriteAtlasSideFollowsTheDevice) {
    testing::AssetsFixture assets;
    testing::GlWindow window(32, 32);
    auto made = Renderer::create({window.get(), nullptr});
    ASSERT_TRUE(made.has_value());
    // The expected side comes from the free function of the same name, fed with this device's
    // image limit. The test therefore holds on any device, whatever its limit.
    EXPECT_EQ((*made)->sprite_atlas_side(), sprite_atlas_side((*made)->max_image_side()));
}

}  // namespace
}  // namespace kemu::graphics
