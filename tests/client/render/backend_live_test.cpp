// The real client on each GPU back end: Vulkan chosen in the Options window and taken at the next start, the
// login screen and the world drawn on it beside the OpenGL ES ones; and the client on Wayland, under a compositor
// of its own (weston, drawing into a window of the test display: its headless back end offers no seat, and SDL
// does not start on a compositor without one), its login screen drawn on both back ends and the player's keys
// taken.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "client/support/live_client.hpp"
#include "graphics/image.hpp"
#include "support/xvfb.hpp"

#include <X11/keysym.h>

extern char** environ;

namespace vandel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class BackendLive : public testing::LiveClient {
protected:
    void TearDown() override {
        LiveClient::TearDown();
        if (compositor > 0) {
            kill(compositor, SIGTERM);
            waitpid(compositor, nullptr, 0);
        }
    }

    std::string settings_text() const {
        std::ifstream in(config / "settings.cfg");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Starts the client on the back end of `api` (the settings' number), a start marker of an earlier run left
    // out of it.
    void choose_api(int api) {
        fs::remove(config / "graphics.trying");
        testing::write_file(config / "settings.cfg", "graphics_api=" + std::to_string(api) + "\n");
    }

    // Ends the client at once; what the test needs was saved when it was chosen.
    void stop_client() {
        ASSERT_GT(pid, 0);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // The account and password, Enter: the character list; Enter again: the world.
    void log_in() {
        keyboard->type("1");
        keyboard->tap(XK_Tab);
        keyboard->type("qorv");
        keyboard->tap(XK_Return);
        ASSERT_TRUE(testing::wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s))
            << failure_log();
        keyboard->tap(XK_Return);
        ASSERT_TRUE(testing::wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s))
            << failure_log();
    }

    // A Wayland compositor (weston) with `backend` on its own socket in a private runtime directory; the client
    // started afterwards connects to it.
    void start_compositor(const std::string& backend, const std::string& socket) {
        runtime = root / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!entry.starts_with("WAYLAND_") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
                !entry.starts_with("DISPLAY=")) {
                env.push_back(entry);
            }
        }
        env.push_back("XDG_RUNTIME_DIR=" + runtime.string());
        env.push_back("DISPLAY=" + testing::private_display());
        std::vector<std::string> args = {"weston",          "--backend=" + backend, "--socket=" + socket,
                                         "--use-pixman",    "--idle-time=0",        "--shell=kiosk-shell.so",
                                         "--width=1000",    "--height=700"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string out = (root / "weston.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        ASSERT_EQ(posix_spawnp(&compositor, "weston", &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_TRUE(testing::wait_for([&] { return fs::exists(runtime / socket); }, 20s))
            << testing::read_file(root / "weston.log");
        client_env = {"WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR=" + runtime.string()};
    }

    pid_t compositor = -1;
    fs::path runtime;
};

// Distinct colours of a picture: a drawn login screen holds many; an empty or cleared one, a handful.
std::size_t colours(const kemu::graphics::RgbaImage& shot) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < shot.pixels.size(); i += 4) {
        seen.insert(std::uint32_t{shot.pixels[i]} << 16 | std::uint32_t{shot.pixels[i + 1]} << 8 | shot.pixels[i + 2]);
    }
    return seen.size();
}

TEST_F(BackendLive, VulkanChosenInTheOptionsWindowDrawsTheLoginScreenAndTheWorldAfterARestart) {
    // 1. On OpenGL ES: the login screen and the world.
    serve(small_world_script());
    choose_api(3);
    start_at_login_form();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(client_log().find("graphics adapter backend=Gl"), std::string::npos) << failure_log();
    save_settled_screenshot(*window, "engine_gl_login.png");
    log_in();
    ASSERT_FALSE(HasFatalFailure());
    const auto gl_view = steady_map_view();
    ASSERT_TRUE(gl_view.has_value()) << failure_log();
    save_screenshot(*window, "engine_gl_world.png");

    // 2. The Options window's Graphics page: Engine, Vulkan. The choice is saved as it is made.
    std::size_t mark = client_log().size();
    keyboard->click(14, 12);
    ASSERT_TRUE(testing::wait_for([&] { return client_log().find("options: opened", mark) != std::string::npos; }, 10s));
    const std::string log = client_log();
    float x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(log.c_str() + log.find("rect=", log.find("options: opened", mark)) + 5, "%f,%f,%f,%f", &x, &y,
                          &w, &h),
              4);
    const int body_x = static_cast<int>(x) + 6, body_y = static_cast<int>(y) + 22;
    settled_screenshot(*window);  // the window is on screen
    keyboard->click(body_x + 105, body_y + 9);  // the Graphics tab
    settled_screenshot(*window);  // its page is on screen
    // The Engine row is the ninth (y 32 + 8 x 20); its options stand side by side from x 120: Auto, then
    // Vulkan's button 61 pixels further (after Auto's button, its label and the row's gap), then OpenGL.
    keyboard->click(body_x + 181, body_y + 32 + 8 * 20 + 6);
    EXPECT_TRUE(testing::wait_for([&] { return settings_text().find("graphics_api=1\n") != std::string::npos; }, 10s));
    ASSERT_NE(settings_text().find("graphics_api=1\n"), std::string::npos) << settings_text();
    save_settled_screenshot(*window, "engine_options_vulkan.png");  // the window shows the choice a frame later
    keyboard->click(static_cast<int>(x + w) - 20, static_cast<int>(y + h) - 14);  // OK
    // The start marker of this run on OpenGL goes after its 120th frame; a client stopped before would find it
    // at the next start and go back to Auto.
    ASSERT_TRUE(testing::wait_for([&] { return !fs::exists(config / "graphics.trying"); }, 120s)) << failure_log();
    stop_client();
    ASSERT_FALSE(HasFatalFailure());

    // 3. Started again, with Vulkan's validation layers on: the same screens, drawn on Vulkan, the log naming it.
    client_env = {"VK_INSTANCE_LAYERS=VK_LAYER_KHRONOS_validation"};
    start_at_login_form();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(client_log().find("graphics adapter backend=Vulkan"), std::string::npos) << failure_log();
    EXPECT_EQ(client_log().find("back to Auto"), std::string::npos) << failure_log();
    save_settled_screenshot(*window, "engine_vulkan_login.png");
    log_in();
    ASSERT_FALSE(HasFatalFailure());
    const auto vk_view = steady_map_view();
    ASSERT_TRUE(vk_view.has_value()) << failure_log();
    save_screenshot(*window, "engine_vulkan_world.png");
    // The world stands where it stood on OpenGL ES, at the same scale.
    EXPECT_EQ(*vk_view, *gl_view);
    EXPECT_NE(settings_text().find("graphics_api=1\n"), std::string::npos);

    // 4. A resize: the surface follows the window. Nothing in the whole session troubled the validation layers.
    XResizeWindow(display, *window, 1100, 700);
    XFlush(display);
    XWindowAttributes attributes;
    ASSERT_TRUE(testing::wait_for(
        [&] { return XGetWindowAttributes(display, *window, &attributes) && attributes.width == 1100; }, 10s));
    ASSERT_TRUE(testing::wait_for([&] { return steady_map_view().has_value(); }, 20s)) << failure_log();
    save_screenshot(*window, "engine_vulkan_resized.png");
    EXPECT_EQ(client_log().find("vulkan validation message"), std::string::npos) << failure_log();
}

TEST_F(BackendLive, UnderAWaylandCompositorTheLoginScreenIsDrawnOnBothBackEnds) {
    start_compositor("x11-backend.so", "vandel-login");
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& [api, name, backend] : {std::tuple{1, "vulkan", "Vulkan"}, std::tuple{3, "gl", "Gl"}}) {
        SCOPED_TRACE(name);
        choose_api(api);
        const fs::path shot = binary_dir / (std::string("wayland_login_") + name + ".png");
        fs::remove(shot);
        client_env.resize(2);
        client_env.push_back("VANDEL_SCREENSHOT=" + shot.string());
        start_client();
        ASSERT_TRUE(testing::wait_for([&] { return client_log().find("first frame presented") != std::string::npos; }, 30s))
            << failure_log() << testing::read_file(root / "weston.log");
        const std::string log = client_log();
        EXPECT_NE(log.find("event loop ready driver=wayland"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("graphics adapter backend=") + backend), std::string::npos) << log;
        std::optional<kemu::graphics::RgbaImage> picture;
        ASSERT_TRUE(testing::wait_for(
            [&] {
                if (!fs::exists(shot)) return false;
                auto loaded = kemu::graphics::load_image_file(shot);
                if (loaded) picture = std::move(*loaded);
                return picture.has_value();
            },
            30s))
            << failure_log();
        EXPECT_GE(picture->width, 800u);
        EXPECT_GT(colours(*picture), 200u) << "the login screen is not drawn";
        stop_client();
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(BackendLive, OnWaylandTheClientTakesThePlayersKeys) {
    serve(small_world_script());
    start_compositor("x11-backend.so", "vandel-keys");
    ASSERT_FALSE(HasFatalFailure());
    // The compositor's window stands at the display's top-left corner: the pointer and the keys go to the
    // display's root there, and the screenshot is the root's.
    const Window output = DefaultRootWindow(display);
    testing::write_file(config / "credentials.cfg", "save_account=0\nsave_password=0\n");
    start_client();
    ASSERT_TRUE(testing::wait_for([&] { return client_log().find("first frame presented") != std::string::npos; }, 30s))
        << failure_log();
    EXPECT_NE(client_log().find("event loop ready driver=wayland"), std::string::npos) << failure_log();
    EXPECT_NE(client_log().find("graphics adapter backend=Vulkan"), std::string::npos) << failure_log();
    // The keys reach the compositor's window on the test display, which hands them to the focused client.
    keyboard.emplace(display, output);
    keyboard->click(500, 350);
    ASSERT_TRUE(testing::wait_for([&] { return client_log().find("keyboard focus gained") != std::string::npos; }, 10s))
        << failure_log();
    log_in();
    ASSERT_FALSE(HasFatalFailure());
    save_settled_screenshot(output, "wayland_world.png");
    EXPECT_GT(colours(screenshot(output)), 200u);
}

}  // namespace
}  // namespace vandel
