// The Vulkan back end through the renderer: which back end each choice takes with Vulkan there and not there
// (with the device's opening begun before the window and not), the device prepared before its window,
// the surface resized, switched and lost and made again, draws made ahead that leave the frames as they were,
// the driver's pipelines kept on disk between devices, and a whole session of frames that the validation
// layers find nothing wrong with.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vulkan/vulkan.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/backend.hpp"
#include "graphics/gpu/gpu.hpp"
#include "graphics/gpu/vulkan/vulkan_backend.hpp"
#include "graphics/hd/hd_filter.hpp"
#include "graphics/image.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"
#include "graphics/support/log_capture.hpp"

namespace kemu::graphics {
namespace {

// Sets an environment variable for the scope, as the Vulkan loader reads it when an instance is made.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class VulkanOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
    }
    static std::size_t count_containing(const std::vector<std::string>& lines, std::string_view text) {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; }));
    }
    // A frame as the login screen draws one (the background, a fill and a text in a window layer), read back.
    static std::vector<std::uint8_t> login_like_frame(Renderer& r) {
        r.clear_fills();
        r.clear_texts();
        r.show_background = true;
        r.layer = Layer::window(1);
        r.queue_fill({4, 4, 20, 10}, Color::from_srgb8(200, 40, 40, 0.8f));
        r.queue_text("Vandel", Color::from_srgb8(230, 230, 230, 1), 6, 16, 12);
        EXPECT_TRUE(r.render().has_value());
        return r.read_frame_pixels();
    }
};

TEST_F(VulkanOnWindow, EachChoiceTakesItsBackEndWithVulkanThereAndNot) {
    struct Case {
        GraphicsApi api;
        bool vulkan_there;
        const char* backend;  // what draws
        std::size_t fallback_warnings;
    };
    const std::vector<Case> cases = {
        {GraphicsApi::Auto, true, "Vulkan", 0},      {GraphicsApi::Vulkan, true, "Vulkan", 0},
        {GraphicsApi::OpenGl, true, "Gl", 0},        {GraphicsApi::DirectX12, true, "Vulkan", 1},
        {GraphicsApi::Auto, false, "Gl", 0},         {GraphicsApi::Vulkan, false, "Gl", 1},
        {GraphicsApi::OpenGl, false, "Gl", 0},       {GraphicsApi::DirectX12, false, "Gl", 1},
    };
    testing::AssetsFixture assets;
    std::size_t said_unavailable = 0;
    for (const Case& c : cases) {
        // Each choice also with the device's opening begun before the window: it ends the same way.
        for (const bool begun_early : {false, true}) {
            SCOPED_TRACE(std::string(to_string(c.api)) + (c.vulkan_there ? " with Vulkan" : " without Vulkan") +
                         (begun_early ? ", begun before the window" : ""));
            // No driver for the loader to find: the machine without a Vulkan driver.
            std::optional<ScopedEnv> no_driver;
            if (!c.vulkan_there) no_driver.emplace("VK_ICD_FILENAMES", "/nonexistent/vulkan-driver.json");
            testing::LogCapture log;
            auto prepared = begun_early ? DevicePreparation::start(c.api, /*wayland=*/false) : nullptr;
            EXPECT_EQ(prepared == nullptr, !begun_early || c.api == GraphicsApi::OpenGl);
            testing::GlWindow window(32, 32);
            ASSERT_TRUE(window);
            auto made = Renderer::new_with_api({window.get(), nullptr}, c.api, prepared.get());
            ASSERT_TRUE(made.has_value()) << to_string(made.error());
            EXPECT_EQ((*made)->device().adapter().backend, c.backend);
            const auto info = log.lines_at(spdlog::level::info);
            EXPECT_EQ(count_containing(info, std::string("graphics adapter backend=") + c.backend + " adapter="), 1u);
            const auto warnings = log.lines_at(spdlog::level::warn);
            EXPECT_EQ(count_containing(warnings, "requested graphics API is not available"), c.fallback_warnings);
            said_unavailable += count_containing(info, "graphics: Vulkan is not available here");
            ASSERT_TRUE((*made)->render().has_value());
        }
    }
    // A machine without Vulkan says so once, however often the renderer is made.
    EXPECT_EQ(said_unavailable, 1u);
}

// The client makes its window without OpenGL unless OpenGL is the choice: Vulkan draws on it as it is, and a
// fall back to OpenGL ES draws on a window made again for it.
TEST_F(VulkanOnWindow, AWindowWithoutOpenGlIsMadeAgainOnlyWhenOpenGlDraws) {
    struct Case {
        GraphicsApi api;
        bool vulkan_there;
        const char* backend;
        int remakes;
    };
    const std::vector<Case> cases = {
        {GraphicsApi::Auto, true, "Vulkan", 0},
        {GraphicsApi::Vulkan, true, "Vulkan", 0},
        {GraphicsApi::OpenGl, true, "Gl", 1},
        {GraphicsApi::Auto, false, "Gl", 1},
    };
    testing::AssetsFixture assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(to_string(c.api)) + (c.vulkan_there ? " with Vulkan" : " without Vulkan"));
        std::optional<ScopedEnv> no_driver;
        if (!c.vulkan_there) no_driver.emplace("VK_ICD_FILENAMES", "/nonexistent/vulkan-driver.json");
        SDL_Window* plain = SDL_CreateWindow("plain", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
        ASSERT_NE(plain, nullptr) << SDL_GetError();
        std::optional<testing::GlWindow> remade;
        int remakes = 0;
        {
            WindowHandle handle{plain, nullptr, [&] {
                                    ++remakes;
                                    remade.emplace(32, 32);
                                    return remade->get();
                                }};
            auto made = Renderer::new_with_api(handle, c.api);
            ASSERT_TRUE(made.has_value()) << to_string(made.error());
            EXPECT_EQ((*made)->device().adapter().backend, c.backend);
            EXPECT_EQ(remakes, c.remakes);
            (*made)->keep_frame_pixels(true);
            ASSERT_TRUE((*made)->render().has_value());
            // The frame is drawn, whichever window it went to: its corner holds the frame's clear colour.
            const auto pixels = (*made)->read_frame_pixels();
            ASSERT_EQ(pixels.size(), std::size_t{32} * 32 * 4);
            EXPECT_EQ(pixels[0], 22);
            EXPECT_EQ(pixels[1], 22);
            EXPECT_EQ(pixels[2], 28);
        }
        SDL_DestroyWindow(plain);
    }
}

TEST_F(VulkanOnWindow, ResizedSwitchedAndLostSurfacesAreConfiguredAgain) {
    testing::AssetsFixture assets;
    testing::GlWindow window(64, 48);
    ASSERT_TRUE(window);
    auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::Vulkan);
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    Renderer& renderer = **made;
    ASSERT_EQ(renderer.device().adapter().backend, "Vulkan");
    EXPECT_TRUE(renderer.software_adapter());  // lavapipe is a CPU device
    renderer.keep_frame_pixels(true);
    const auto frame_holds = [&](std::uint32_t w, std::uint32_t h) {
        const auto pixels = renderer.read_frame_pixels();
        ASSERT_EQ(pixels.size(), std::size_t{w} * h * 4);
        // The fill's corner, and the clear colour beside it.
        EXPECT_EQ(pixels[0], 255);
        EXPECT_EQ(pixels[1], 0);
        const std::size_t beside = (std::size_t{h - 1} * w + (w - 1)) * 4;
        EXPECT_EQ(pixels[beside], 22);
        EXPECT_EQ(pixels[beside + 2], 28);
    };
    const auto queue = [&] {
        renderer.clear_fills();
        renderer.queue_fill({0, 0, 4, 4}, Color::from_srgb8(255, 0, 0, 1));
    };

    // 1. A resize, and a mode switch that keeps the size; switching to the same mode again does nothing.
    renderer.resize(0, 0);
    EXPECT_EQ(renderer.width(), 1u);
    renderer.resize(40, 30);
    renderer.set_vsync(false);
    EXPECT_NE(renderer.present_mode(), gpu::PresentMode::Fifo);
    renderer.set_vsync(true);
    EXPECT_EQ(renderer.present_mode(), gpu::PresentMode::Fifo);
    queue();
    ASSERT_TRUE(renderer.render().has_value());
    frame_holds(40, 30);

    // 2. The surface lost: the frame reconfigures it (a new surface from the window) and draws.
    testing::LogCapture log;
    gpu::vulkan::lose_surface(renderer.device());
    EXPECT_EQ(renderer.acquire_frame().error().kind, RendererError::Kind::SurfaceLost);
    queue();
    ASSERT_TRUE(renderer.render().has_value());
    frame_holds(40, 30);
    EXPECT_EQ(log.lines_at(spdlog::level::warn),
              std::vector<std::string>{"surface lost/outdated, reconfiguring and retrying"});
    queue();
    ASSERT_TRUE(renderer.render().has_value());
    frame_holds(40, 30);
}

// The device prepared before its window exists (instance, adapter and device on a thread of their own) draws
// the frames the whole opening on the window draws; one prepared for another window system is refused, and
// the whole opening takes over.
TEST_F(VulkanOnWindow, ADevicePreparedBeforeItsWindowDrawsAsTheWholeOpeningDoes) {
    testing::AssetsFixture assets;
    RgbaImage background{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 120)};
    // The frame drawn by a renderer made with the preparation, which served (or not) as `served` says.
    const auto frame = [&](DevicePreparation* prepared, bool served) {
        testing::GlWindow window(48, 32);
        EXPECT_TRUE(window);
        testing::LogCapture log;
        auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::Auto, prepared);
        EXPECT_TRUE(made.has_value()) << to_string(made.error());
        if (!made) return std::vector<std::uint8_t>{};
        Renderer& r = **made;
        EXPECT_EQ(r.device().adapter().backend, "Vulkan");
        EXPECT_EQ(count_containing(log.lines_at(spdlog::level::info), "graphics adapter backend=Vulkan"), 1u);
        const auto debug = log.lines_at(spdlog::level::debug);
        EXPECT_EQ(count_containing(debug, "the device prepared before the window draws on it"), served ? 1u : 0u);
        r.keep_frame_pixels(true);
        EXPECT_TRUE(r.set_background(assets.dir() / "login-bg.png", background));
        return login_like_frame(r);
    };
    const std::vector<std::uint8_t> whole = frame(nullptr, false);
    ASSERT_EQ(whole.size(), std::size_t{48} * 32 * 4);
    auto prepared = DevicePreparation::start(GraphicsApi::Auto, /*wayland=*/false);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(frame(prepared.get(), true), whole);
    // Taken once: a second renderer opens the whole way.
    EXPECT_EQ(prepared->take(), nullptr);
    EXPECT_EQ(frame(prepared.get(), false), whole);
    // Prepared for Wayland, the device cannot draw on a window on X11.
    auto elsewhere = DevicePreparation::start(GraphicsApi::Auto, /*wayland=*/true);
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(frame(elsewhere.get(), false), whole);
    EXPECT_EQ(elsewhere->take(), nullptr);
}

// Draws made ahead (into a stand-in of the frame's format, or into off-screen targets) only make the driver's
// code: the frames drawn after them hold what they held before.
TEST_F(VulkanOnWindow, DrawsMadeAheadLeaveTheFramesAsTheyWere) {
    testing::AssetsFixture assets;
    testing::GlWindow window(48, 32);
    ASSERT_TRUE(window);
    auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::Vulkan);
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    Renderer& r = **made;
    ASSERT_EQ(r.device().adapter().backend, "Vulkan");
    r.resize(48, 32);
    r.keep_frame_pixels(true);
    RgbaImage background{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 120)};
    const auto frame = [&] { return login_like_frame(r); };
    ASSERT_TRUE(r.set_background(assets.dir() / "login-bg.png", background));
    const std::vector<std::uint8_t> before = frame();
    ASSERT_EQ(before.size(), std::size_t{48} * 32 * 4);
    // The background set again prepares its draw into the frame's format; the world's draws are made ahead.
    ASSERT_TRUE(r.set_background(assets.dir() / "login-bg.png", background));
    r.prepare_world_draws();
    EXPECT_EQ(frame(), before);
    EXPECT_EQ(frame(), before);
}

// Frames whose vertices outgrow the standard staging block upload through blocks kept from frame to frame:
// each frame shows its own vertices, never a kept block's older ones, and a light frame between heavy ones
// draws as well.
TEST_F(VulkanOnWindow, FramesOfManyVerticesEachShowTheirOwn) {
    testing::AssetsFixture assets;
    testing::GlWindow window(64, 48);
    ASSERT_TRUE(window);
    auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::Vulkan);
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    Renderer& r = **made;
    ASSERT_EQ(r.device().adapter().backend, "Vulkan");
    r.resize(64, 48);
    r.keep_frame_pixels(true);
    struct Case {
        int fills;  // 6000 fills take over a megabyte of vertices
        std::uint8_t red;
    };
    const Case cases[] = {{6000, 250}, {6000, 10}, {6000, 130}, {1, 60}, {6000, 200}, {7000, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fills) + " fills of red " + std::to_string(c.red));
        r.clear_fills();
        // Every fill covers the corner: the last one drawn decides its colour.
        for (int i = 0; i < c.fills; ++i) {
            const std::uint8_t red = i + 1 == c.fills ? c.red : static_cast<std::uint8_t>(i % 7);
            r.queue_fill({0, 0, 8, 8}, Color::from_srgb8(red, 0, 0, 1));
        }
        ASSERT_TRUE(r.render().has_value());
        const auto pixels = r.read_frame_pixels();
        ASSERT_EQ(pixels.size(), std::size_t{64} * 48 * 4);
        EXPECT_EQ(pixels[0], c.red);
        EXPECT_EQ(pixels[1], 0);
    }
}

// The driver's pipelines are kept on disk in the user's cache directory: the first device writes them
// owner-only, a later device on the same adapter hands them back to the driver and draws the same frame. A
// file that is not such a cache (not one at all, cut short, another adapter's or another driver's, a link) is
// ignored, the frame drawn as ever, and replaced by one that the next device uses.
TEST_F(VulkanOnWindow, PipelinesAreKeptOnDiskAndAFileNotFitForTheAdapterIsIgnoredAndReplaced) {
    namespace fs = std::filesystem;
    using Bytes = std::vector<std::uint8_t>;
    testing::AssetsFixture assets;
    const fs::path home = assets.dir() / "cache";
    const fs::path file = home / "Vandel" / "pipelines.bin";
    ScopedEnv cache_home("XDG_CACHE_HOME", home.string());
    const auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    };
    const auto write = [](const fs::path& p, const Bytes& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // One device's life on a window of its own: the pipeline cache lines it logged, its warnings and the frame
    // it drew.
    struct Run {
        std::vector<std::string> lines;
        std::vector<std::string> warnings;
        Bytes frame;
    };
    const auto run = [&] {
        Run out;
        testing::LogCapture log;
        {
            testing::GlWindow window(40, 30);
            EXPECT_TRUE(window);
            auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::Vulkan);
            EXPECT_TRUE(made.has_value()) << to_string(made.error());
            if (!made) return out;
            EXPECT_EQ((*made)->device().adapter().backend, "Vulkan");
            (*made)->keep_frame_pixels(true);
            out.frame = login_like_frame(**made);
        }
        for (const std::string& line : log.lines_at(spdlog::level::info)) {
            if (line.find("vulkan pipeline cache") != line.npos) out.lines.push_back(line);
        }
        out.warnings = log.lines_at(spdlog::level::warn);
        return out;
    };
    const std::string unused = "graphics: vulkan pipeline cache used=false reason=";
    const std::string used = "graphics: vulkan pipeline cache used=true path=" + file.string() + " bytes=";
    const auto said = [](const Run& r, const std::string& start) {
        return r.lines.size() == 1 && r.lines[0].rfind(start, 0) == 0 && r.warnings.empty();
    };

    // 1. The first device finds no file and writes one: owner-only, in a directory of the user's alone,
    //    starting with the header of a cache.
    const Run cold = run();
    EXPECT_EQ(cold.lines, std::vector<std::string>{unused + "missing path=" + file.string()});
    EXPECT_TRUE(cold.warnings.empty());
    ASSERT_FALSE(cold.frame.empty());
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::lstat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    const Bytes written = read(file);
    VkPipelineCacheHeaderVersionOne header{};
    ASSERT_GE(written.size(), sizeof header);
    std::memcpy(&header, written.data(), sizeof header);
    EXPECT_EQ(header.headerVersion, VK_PIPELINE_CACHE_HEADER_VERSION_ONE);
    EXPECT_GE(header.headerSize, sizeof header);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // 2. The next device hands it to the driver, and draws the same frame.
    const Run warm = run();
    EXPECT_TRUE(said(warm, used)) << ::testing::PrintToString(warm.lines);
    EXPECT_EQ(warm.frame, cold.frame);

    // 3. Files that are no cache of this adapter's.
    const auto with_header = [&](const std::function<void(VkPipelineCacheHeaderVersionOne&)>& change) {
        Bytes bytes = written;
        VkPipelineCacheHeaderVersionOne h{};
        std::memcpy(&h, bytes.data(), sizeof h);
        change(h);
        std::memcpy(bytes.data(), &h, sizeof h);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not a cache at all", Bytes(4096, 0xA5), "foreign"},
        {"empty", Bytes{}, "foreign"},
        {"cut short inside the header", Bytes(written.begin(), written.begin() + 20), "foreign"},
        {"another vendor's", with_header([](auto& h) { h.vendorID ^= 1; }), "foreign"},
        {"another device's", with_header([](auto& h) { h.deviceID ^= 1; }), "foreign"},
        {"another driver's", with_header([](auto& h) { h.pipelineCacheUUID[3] ^= 0xFF; }), "foreign"},
        {"another header version", with_header([](auto& h) { h.headerVersion = VkPipelineCacheHeaderVersion(2); }),
         "foreign"},
        {"a header longer than the file", with_header([&](auto& h) { h.headerSize = std::uint32_t(written.size() + 1); }),
         "foreign"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(file, c.bytes);
        const Run bad = run();
        EXPECT_EQ(bad.lines, std::vector<std::string>{unused + c.reason + " path=" + file.string()});
        EXPECT_TRUE(bad.warnings.empty());
        EXPECT_EQ(bad.frame, cold.frame);
        EXPECT_NE(read(file), c.bytes) << "replaced by this device's cache";
        EXPECT_TRUE(said(run(), used));
    }

    // 4. A link in the file's place is not followed: what it points at stays as it was, and the link itself
    //    is replaced by a cache of ours.
    const fs::path elsewhere = assets.dir() / "elsewhere.bin";
    write(elsewhere, written);
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    const Run linked = run();
    EXPECT_EQ(linked.lines, std::vector<std::string>{unused + "unreadable path=" + file.string()});
    EXPECT_EQ(read(elsewhere), written);
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_TRUE(said(run(), used));

    // 5. A cache directory that cannot be made (a file stands where it would go): the device draws as ever, and
    //    says once that it kept nothing.
    const fs::path blocked = assets.dir() / "blocked";
    write(blocked, Bytes{1});
    ScopedEnv blocked_home("XDG_CACHE_HOME", blocked.string());
    const fs::path nowhere = blocked / "Vandel" / "pipelines.bin";
    const Run unwritable = run();
    EXPECT_EQ(unwritable.lines, std::vector<std::string>{unused + "unreadable path=" + nowhere.string()});
    EXPECT_EQ(unwritable.frame, cold.frame);
    ASSERT_EQ(unwritable.warnings.size(), 1u);
    EXPECT_EQ(unwritable.warnings[0].rfind("graphics: vulkan pipeline cache not saved path=" + nowhere.string(), 0), 0u)
        << unwritable.warnings[0];
}

TEST_F(VulkanOnWindow, AWholeSessionOfFramesLeavesTheValidationLayersSilent) {
    if (!std::filesystem::exists("/usr/share/vulkan/explicit_layer.d/VkLayer_khronos_validation.json")) {
        GTEST_SKIP() << "no validation layers installed";
    }
    ScopedEnv layers("VK_INSTANCE_LAYERS", "VK_LAYER_KHRONOS_validation");
    testing::AssetsFixture assets;
    testing::LogCapture log;
    testing::GlWindow window(160, 120);
    ASSERT_TRUE(window);
    auto made = Renderer::new_with_api({window.get(), nullptr}, GraphicsApi::Vulkan);
    ASSERT_TRUE(made.has_value()) << to_string(made.error());
    Renderer& r = **made;
    ASSERT_EQ(r.device().adapter().backend, "Vulkan");
    r.set_compose_filter(hd::compose_filter());
    r.resize(160, 120);
    r.set_vsync(false);

    // 1. The login screen: the background picture, a panel of fills and texts in the window layers.
    RgbaImage background{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 90)};
    ASSERT_TRUE(r.set_background(assets.dir() / "login-bg.png", background));
    for (int frame = 0; frame < 3; ++frame) {
        r.clear_fills();
        r.clear_texts();
        r.show_background = true;
        r.layer = Layer::window(1);
        r.queue_fill({20, 20, 120, 60}, Color::from_srgb8(40, 40, 50, 0.9f));
        r.queue_text("Account", Color::from_srgb8(230, 230, 230, 1), 26, 26, 12);
        r.queue_outlined_text("Vandel", FontStyle::Bold, Color::from_srgb8(255, 200, 0, 1),
                              Color::from_srgb8(0, 0, 0, 1), 26, 50, 14);
        ASSERT_TRUE(r.render().has_value());
    }

    // 2. The busy world view: the map composed and upscaled, many sprites, a light map, overhead texts and the
    //    HUD's bands, with a screenshot read back while frames go on. Its draws are made ahead first.
    r.prepare_world_draws();
    r.show_background = false;
    std::vector<std::uint8_t> sprite(32 * 32 * 4);
    for (std::size_t i = 0; i < sprite.size(); ++i) sprite[i] = static_cast<std::uint8_t>(i * 7);
    for (std::uint64_t key = 1; key <= 40; ++key) ASSERT_TRUE(r.upload_sprite(key, sprite).has_value());
    std::optional<gpu::Readback> shot;
    for (int frame = 0; frame < 6; ++frame) {
        r.clear_fills();
        r.clear_texts();
        r.clear_sprites();
        r.hd_mode = frame % 2 == 0 ? hd::HdMode::Xbr : hd::HdMode::Omni;
        r.map_view = MapView{{10, 10, 120, 90}, 30};
        r.world_scroll = {static_cast<float>(frame), 0};
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                r.show_sprite(static_cast<std::uint64_t>(1 + (x + y * 5) % 40), {10.0f + x * 30, 10.0f + y * 30, 30, 30},
                              1.0f);
            }
        }
        std::vector<Color> cells(5 * 4, Color{0.5f, 0.4f, 0.3f, 1});
        r.queue_lightmap(5, 4, cells, {10, 10, 150, 120}, {10, 10, 120, 90});
        r.queue_world_text("Aldric", Color::from_srgb8(0, 255, 0, 1), 40, 30, 12);
        r.queue_world_fill({40, 44, 27, 4}, Color::from_srgb8(0, 200, 0, 1));
        r.layer = Layer::window(3);
        r.queue_fill({0, 100, 160, 20}, Color::from_srgb8(30, 30, 30, 1));
        r.queue_text("Hello world", Color::from_srgb8(255, 255, 255, 1), 4, 102, 11);
        if (frame == 2) {
            r.set_frame_capture({[&](gpu::Device&, gpu::TextureObject& target) {
                                     if (!shot) shot.emplace(target, 0, 0, 160, 120, 160 * 4);
                                 },
                                 {}});
        }
        ASSERT_TRUE(r.render().has_value());
    }
    ASSERT_TRUE(shot.has_value());
    std::optional<std::vector<std::uint8_t>> pixels;
    for (int i = 0; i < 100 && !(pixels = shot->try_map()); ++i) ASSERT_TRUE(r.render().has_value());
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->size(), std::size_t{160} * 120 * 4);

    // 3. Screenshots asked for over and over from the moment their frame is handed over, while the submitting
    //    thread is still giving that frame to the queue, until they arrive.
    r.clear_sprites();
    std::optional<gpu::Readback> pending;
    r.set_frame_capture({[&](gpu::Device&, gpu::TextureObject& target) {
                             if (!pending) pending.emplace(target, 0, 0, 160, 120, 160 * 4);
                         },
                         {}});
    for (int frame = 0; frame < 20; ++frame) {
        r.clear_fills();
        r.queue_fill({static_cast<float>(frame), 0, 20, 20}, Color::from_srgb8(200, 0, 0, 1));
        ASSERT_TRUE(r.render().has_value());
        ASSERT_TRUE(pending.has_value());
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!pending->try_map()) ASSERT_LT(std::chrono::steady_clock::now(), give_up);
        pending.reset();
    }
    r.set_frame_capture({});

    // 4. A resize, and a lost and recreated surface.
    r.resize(120, 90);
    ASSERT_TRUE(r.render().has_value());
    gpu::vulkan::lose_surface(r.device());
    ASSERT_TRUE(r.render().has_value());
    ASSERT_TRUE(r.render().has_value());
    made->reset();

    const std::string marker = "vulkan validation message";
    std::vector<std::string> reported;
    for (auto level : {spdlog::level::warn, spdlog::level::err}) {
        for (const std::string& line : log.lines_at(level)) {
            if (line.find(marker) != std::string::npos) reported.push_back(line);
        }
    }
    EXPECT_TRUE(reported.empty()) << reported.size() << " messages, the first: " << reported.front();
}

}  // namespace
}  // namespace kemu::graphics
