// The real client under a private X server, checked from outside as a player's desktop would see it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/support/persist_env.hpp"
#include "graphics/image.hpp"
#include "support/xvfb.hpp"
#include "ui/tokens.hpp"
#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"

// Last: Xlib's macros (None, Bool, Status) would otherwise rewrite names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls `done` every few milliseconds until it holds or `limit` passes.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Windows come and go while the test looks (the client makes short-lived helper windows while it sets up GL):
// a request about a window that has just gone fails with BadWindow, which must not end the test process.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

class WindowEndToEnd : public vandel::testing::TempConfigHome {
protected:
    void SetUp() override {
        // The build tree holds this test at tests/client/client_tests.
        const fs::path binary_dir = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
        client = binary_dir / "src" / "client" / "vandel";
        assets = binary_dir / "assets";
        ASSERT_TRUE(fs::exists(client)) << client;
        TempConfigHome::SetUp();
        ASSERT_FALSE(vandel::testing::private_display().empty()) << "Xvfb did not start";
        display = XOpenDisplay(vandel::testing::private_display().c_str());
        ASSERT_NE(display, nullptr);
        XSetErrorHandler(ignore_x_errors);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (display) XCloseDisplay(display);
        TempConfigHome::TearDown();
    }

    void start_client() {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.starts_with("WAYLAND_") || entry.starts_with("ASAN_OPTIONS=") || entry.starts_with("DISPLAY=") ||
                entry.starts_with("KEMU_ASSETS_DIR=") || entry.starts_with("LIBGL_ALWAYS_SOFTWARE=")) {
                continue;
            }
            env.push_back(entry);
        }
        env.push_back("DISPLAY=" + vandel::testing::private_display());
        env.push_back("LIBGL_ALWAYS_SOFTWARE=1");
        env.push_back("KEMU_ASSETS_DIR=" + assets.string());
        // Mesa unloads its driver before the leak checker runs, so the driver's own leaks could not be told
        // apart from ours; the client's code is leak-checked by the unit tests instead.
        env.push_back("ASAN_OPTIONS=detect_leaks=0");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        const std::string out = (root / "client.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::string path = client.string();
        char* argv[] = {path.data(), nullptr};
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    std::string client_log() { return vandel::testing::read_file(root / "client.log"); }

    // The client's top-level window, once it is mapped.
    std::optional<Window> find_window() {
        std::optional<Window> found;
        wait_for(
            [&] {
                ::Window root_window = 0;
                ::Window parent = 0;
                ::Window* children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(display, DefaultRootWindow(display), &root_window, &parent, &children, &count)) {
                    return false;
                }
                for (unsigned i = 0; i < count && !found; ++i) {
                    char* name = nullptr;
                    XWindowAttributes attributes;
                    if (XFetchName(display, children[i], &name) && name != nullptr) {
                        if (std::string(name) == "Vandel" && XGetWindowAttributes(display, children[i], &attributes) &&
                            attributes.map_state == IsViewable) {
                            found = children[i];
                        }
                        XFree(name);
                    }
                }
                if (children) XFree(children);
                return found.has_value();
            },
            30s);
        return found;
    }

    struct Pixel {
        int r, g, b;
    };
    Pixel pixel_at(Window window, int x, int y) {
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return {-1, -1, -1};
        const unsigned long p = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    // The whole window as the X server shows it, rows top first.
    kemu::graphics::RgbaImage screenshot(Window window) {
        XWindowAttributes attributes;
        kemu::graphics::RgbaImage shot;
        if (!XGetWindowAttributes(display, window, &attributes)) return shot;
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return shot;
        shot.width = static_cast<std::uint32_t>(attributes.width);
        shot.height = static_cast<std::uint32_t>(attributes.height);
        shot.pixels.reserve(std::size_t{shot.width} * shot.height * 4);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                for (const int shift : {16, 8, 0}) shot.pixels.push_back(static_cast<std::uint8_t>((p >> shift) & 0xFF));
                shot.pixels.push_back(255);
            }
        }
        XDestroyImage(image);
        return shot;
    }

    // What the window manager's close button sends.
    void send_close(Window window) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = window;
        ev.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &ev);
        XFlush(display);
    }

    // The exit status once the process ends within `limit`, or none.
    std::optional<int> wait_exit(std::chrono::milliseconds limit) {
        int status = 0;
        if (!wait_for([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit)) return std::nullopt;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path window_record() { return config / "blobs" / "client" / "window.txt"; }

    fs::path client;
    fs::path assets;
    Display* display = nullptr;
    pid_t pid = -1;
};

TEST_F(WindowEndToEnd, FirstStartDrawsContinuouslyAndClosesCleanlySavingItsGeometry) {
    // A chosen graphics API: its marker goes only after 120 drawn frames, which shows the loop keeps drawing.
    vandel::testing::write_file(config / "settings.cfg", "graphics_api=3\n");
    start_client();
    const auto window = find_window();
    ASSERT_TRUE(window) << client_log();

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, *window, &attributes));
    EXPECT_EQ(attributes.width, 984);
    EXPECT_EQ(attributes.height, 648);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, *window, &hints, &supplied));
    EXPECT_TRUE(hints.flags & PMinSize);
    EXPECT_EQ(hints.min_width, 800);
    EXPECT_EQ(hints.min_height, 640);

    // Something was drawn: a window that never presented a frame reads back black all over. What the login
    // screen shows is not this test's business; any frame at all is.
    Pixel seen{};
    const bool drawn = wait_for(
        [&] {
            for (int y = 8; y < 648; y += 80) {
                for (int x = 8; x < 984; x += 80) {
                    seen = pixel_at(*window, x, y);
                    if (seen.r > 0 || seen.g > 0 || seen.b > 0) return true;
                }
            }
            return false;
        },
        20s);
    EXPECT_TRUE(drawn) << client_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("renderer initialized") != std::string::npos; }, 20s));
    EXPECT_TRUE(wait_for([&] { return !fs::exists(config / "graphics.trying"); }, 30s)) << client_log();
    // The login background, decoded while the renderer was being made, is loaded in its turn after it.
    const std::string log = client_log();
    const auto background = log.find("background image loaded");
    ASSERT_NE(background, std::string::npos) << log;
    EXPECT_LT(log.find("renderer initialized"), background) << log;
    const auto presented = log.find("first frame presented");
    ASSERT_NE(presented, std::string::npos) << log;
    EXPECT_LT(background, presented) << log;

    const auto asked = Clock::now();
    send_close(*window);
    const auto status = wait_exit(10s);
    const auto took = Clock::now() - asked;
    ASSERT_TRUE(status) << client_log();
    EXPECT_EQ(*status, 0) << client_log();
    EXPECT_LT(took, 1s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    RecordProperty("close_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    const auto record = vandel::testing::read_file(window_record());
    EXPECT_TRUE(record.starts_with("width=984\nheight=648\n")) << record;
    EXPECT_TRUE(record.ends_with("maximized=0\n")) << record;
    EXPECT_NE(vandel::testing::read_file(config / "settings.cfg").find("graphics_api=3"), std::string::npos);
}

TEST_F(WindowEndToEnd, ANextStartRestoresTheGeometryAndGivesUpAnApiThatNeverDrew) {
    vandel::testing::write_file(window_record(), "width=1000\nheight=700\nx=30\ny=40\nmaximized=0\n");
    // The last start on this API left its marker: this one goes back to Auto and says so in the settings.
    vandel::testing::write_file(config / "settings.cfg", "graphics_api=1\n");
    vandel::testing::write_file(config / "graphics.trying", "1");
    start_client();
    const auto window = find_window();
    ASSERT_TRUE(window) << client_log();
    // The window is shown just before the application takes it over: wait for the renderer's turn.
    EXPECT_TRUE(wait_for([&] { return client_log().find("renderer initialized") != std::string::npos; }, 20s));
    EXPECT_FALSE(fs::exists(config / "graphics.trying"));
    EXPECT_NE(vandel::testing::read_file(config / "settings.cfg").find("graphics_api=0\n"), std::string::npos);
    EXPECT_NE(client_log().find("back to Auto"), std::string::npos) << client_log();
    XWindowAttributes attributes;
    ASSERT_TRUE(wait_for(
        [&] {
            return XGetWindowAttributes(display, *window, &attributes) && attributes.width == 1000 &&
                   attributes.height == 700;
        },
        5s))
        << attributes.width << "x" << attributes.height;
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, *window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    send_close(*window);
    const auto status = wait_exit(10s);
    ASSERT_TRUE(status) << client_log();
    EXPECT_EQ(*status, 0) << client_log();
    EXPECT_EQ(vandel::testing::read_file(window_record()), "width=1000\nheight=700\nx=30\ny=40\nmaximized=0\n");
}

// A player at the keyboard: keys pressed and released through the X server, as a real keyboard sends them.
class Keyboard {
public:
    Keyboard(Display* display, Window window) : m_display(display) {
        // No window manager runs on the private display: give the window the focus and the pointer.
        XWarpPointer(display, 0, window, 0, 0, 0, 0, 100, 100);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XFlush(display);
    }
    void key(KeySym sym, bool pressed) {
        XTestFakeKeyEvent(m_display, XKeysymToKeycode(m_display, sym), pressed ? True : False, 0);
        XFlush(m_display);
        std::this_thread::sleep_for(30ms);
    }
    void tap(KeySym sym) {
        key(sym, true);
        key(sym, false);
    }
    // A left click at a point of the window.
    void click(Window window, int x, int y) {
        int root_x = 0, root_y = 0;
        ::Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &root_x, &root_y, &child);
        XTestFakeMotionEvent(m_display, -1, root_x, root_y, 0);
        XFlush(m_display);
        std::this_thread::sleep_for(60ms);
        XTestFakeButtonEvent(m_display, 1, True, 0);
        XFlush(m_display);
        std::this_thread::sleep_for(30ms);
        XTestFakeButtonEvent(m_display, 1, False, 0);
        XFlush(m_display);
        std::this_thread::sleep_for(60ms);
    }
    void type(std::string_view text) {
        for (char c : text) tap(static_cast<KeySym>(c));  // digits and lower-case letters are their keysyms
    }

private:
    Display* m_display;
};

// What the test and the server's thread share: the player's square after each answer of the world, and the
// modal questions the world is to ask on its next tick.
struct WorldWatch {
    std::atomic<std::uint64_t> player{0};
    std::atomic<bool> ask{false};
    static std::uint64_t pack(kemu::testserver::mapwire::WirePosition p) {
        return std::uint64_t{p.x} << 24 | std::uint64_t{p.y} << 8 | p.z;
    }
};

// The small world, reporting where the player stands and asking two modal questions when the test says so.
class WatchedWorld final : public kemu::testserver::LiveWorld {
public:
    WatchedWorld(std::uint32_t player_id, const std::string& name, std::shared_ptr<WorldWatch> watch)
        : m_world(player_id, name), m_watch(std::move(watch)) {}
    std::vector<kemu::testserver::Bytes> enter() override { return published(m_world.enter()); }
    std::vector<kemu::testserver::Bytes> answer(const kemu::testserver::Bytes& message) override {
        return published(m_world.answer(message));
    }
    std::vector<kemu::testserver::Bytes> tick() override {
        auto out = m_world.tick();
        if (m_watch->ask.exchange(false)) {
            const std::vector<std::pair<std::uint8_t, std::string>> ports = {{10, "North port"}, {11, "South port"},
                                                                              {12, "Isle"}};
            out.push_back(kemu::testserver::modal_dialog_message(501, "Ferry", "Where to?", {{1, "Go"}, {2, "Stay"}},
                                                                 ports, 1, 2));
            out.push_back(kemu::testserver::modal_dialog_message(502, "Ferry", "Where to?", {{1, "Go"}, {2, "Stay"}},
                                                                 ports, 1, 2));
        }
        return out;
    }

private:
    std::vector<kemu::testserver::Bytes> published(std::vector<kemu::testserver::Bytes> out) {
        m_watch->player = WorldWatch::pack(m_world.player_position());
        return out;
    }
    kemu::testserver::SmallWorld m_world;
    std::shared_ptr<WorldWatch> m_watch;
};

// The last player square the client's world updates reported in its log, packed as WorldWatch packs it.
std::optional<std::uint64_t> last_logged_position(const std::string& log) {
    const std::string tag = "world: player position ";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    unsigned x = 0, y = 0, z = 0;
    if (std::sscanf(log.c_str() + at + tag.size(), "x=%u y=%u z=%u", &x, &y, &z) != 3) return std::nullopt;
    return WorldWatch::pack({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(z)});
}

struct Rgb {
    int r, g, b;
};
Rgb rgb_at(const kemu::graphics::RgbaImage& shot, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * shot.width + static_cast<std::size_t>(x)) * 4;
    return {shot.pixels[at], shot.pixels[at + 1], shot.pixels[at + 2]};
}
// The generated grass: green well above red and blue.
bool grass_like(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 40; }

TEST_F(WindowEndToEnd, APlayerLogsInEntersTheSmallWorldAndWalksWithTheArrowKeys) {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) << "no XTEST on the display";

    // Our server on a free port, playing the small world for account 1 as the README's run command starts it.
    kemu::testserver::Script script;
    kemu::testserver::Account account;
    kemu::testserver::CharacterEntry aldric;
    aldric.name = "Aldric";
    account.characters = {aldric};
    script.accounts.push_back(account);
    auto watch = std::make_shared<WorldWatch>();
    script.live.world = [watch](std::uint32_t player_id, const std::string& name) {
        return std::make_unique<WatchedWorld>(player_id, name, watch);
    };
    script.live.world_tick = 500ms;
    kemu::testserver::TestServer server(script);

    // The generated assets, with a server.cfg that names this server.
    const fs::path own_assets = root / "assets";
    fs::create_directories(own_assets);
    for (const auto& entry : fs::directory_iterator(assets)) {
        if (entry.path().filename() != "server.cfg") fs::create_symlink(entry.path(), own_assets / entry.path().filename());
    }
    vandel::testing::write_file(own_assets / "server.cfg", "127.0.0.1\n" + std::to_string(server.port()) + "\n");
    assets = own_assets;
    // Nothing remembered: the form starts empty and the player types both fields.
    vandel::testing::write_file(config / "credentials.cfg", "save_account=0\nsave_password=0\n");

    start_client();
    const auto window = find_window();
    ASSERT_TRUE(window) << client_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("first frame presented") != std::string::npos; }, 30s))
        << client_log();
    Keyboard keyboard(display, *window);

    // The account and password, Enter: the character list.
    keyboard.type("1");
    keyboard.tap(XK_Tab);
    keyboard.type("qorv");
    keyboard.tap(XK_Return);
    auto attempts = [&] {
        std::string seen;
        for (const auto& a : server.attempts()) seen += fmt::format("account={} password={:?}\n", a.account, a.password);
        return seen;
    };
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 20s))
        << attempts() << client_log();
    ASSERT_FALSE(server.attempts().empty());
    EXPECT_EQ(server.attempts()[0].account, 1u);

    // Enter on the character: the small world.
    keyboard.tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("to=InGame") != std::string::npos; }, 20s)) << client_log();

    // Right held for a while, then Up tapped: steps east, then one north.
    keyboard.key(XK_Right, true);
    std::this_thread::sleep_for(700ms);
    keyboard.key(XK_Right, false);
    std::this_thread::sleep_for(300ms);
    keyboard.tap(XK_Up);
    auto walks = [&] {
        std::vector<std::uint8_t> opcodes;
        for (const auto& message : server.live_messages()) {
            if (!message.empty() && message[0] >= 0x65 && message[0] <= 0x6D && message[0] != 0x69) {
                opcodes.push_back(message[0]);
            }
        }
        return opcodes;
    };
    ASSERT_TRUE(wait_for([&] { return !walks().empty() && walks().back() == 0x65; }, 10s)) << client_log();
    const auto sent = walks();
    EXPECT_GE(sent.size(), 3u);
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_EQ(sent[i], 0x66) << i;

    // The client's own world update shows the player where the server put it: east of the start, one north.
    const auto start = WorldWatch::pack(kemu::testserver::SmallWorld::start);
    ASSERT_TRUE(wait_for(
        [&] { return watch->player != start && last_logged_position(client_log()) == watch->player.load(); }, 10s))
        << client_log();
    const std::uint64_t now_at = watch->player;
    EXPECT_GT(now_at >> 24, std::uint64_t{kemu::testserver::SmallWorld::start.x});
    EXPECT_EQ((now_at >> 8) & 0xFFFF, std::uint64_t{kemu::testserver::SmallWorld::start.y} - 1u);

    // A screenshot of the world, kept in the build directory: the map is the grass-covered middle of the
    // window, centred on the player, whose outfit stands out from the grass around it.
    std::this_thread::sleep_for(500ms);  // the last step's glide ends
    const auto shot = screenshot(*window);
    ASSERT_GT(shot.width, 0u);
    const fs::path binary_dir = client.parent_path().parent_path().parent_path();
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "e2e_world.png", shot).has_value());
    int left = static_cast<int>(shot.width), right = -1, top = static_cast<int>(shot.height), bottom = -1;
    for (int y = 0; y < static_cast<int>(shot.height); ++y) {
        for (int x = 0; x < static_cast<int>(shot.width); ++x) {
            if (!grass_like(rgb_at(shot, x, y))) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    ASSERT_GT(right, left) << "no grass on screen";
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int tile = (bottom - top + 1) / 11;  // the view shows 11 rows of squares
    ASSERT_GT(tile, 8);
    int outfit = 0, samples = 0;
    for (int y = cy - tile / 2; y < cy + tile / 2; ++y) {
        for (int x = cx - tile / 2; x < cx + tile / 2; ++x, ++samples) outfit += grass_like(rgb_at(shot, x, y)) ? 0 : 1;
    }
    EXPECT_GT(outfit * 5, samples) << "the player's square shows only grass";
    int grass_around = 0;
    for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, 2}, {-2, 2}, {2, 2}, {-3, 1}, {3, 1}, {0, 3}}) {
        grass_around += grass_like(rgb_at(shot, cx + dx * tile, cy + dy * tile)) ? 1 : 0;
    }
    EXPECT_GE(grass_around, 5) << "centre " << cx << "," << cy << " tile " << tile;

    // The server asks two modal questions at once; the first is drawn over the world, centred on the view.
    watch->ask = true;
    const auto& theme = kemu::ui::tokens::client_theme();
    const Rgb frame_fill{theme[0].r, theme[0].g, theme[0].b};
    // The window is 260 x 120 (a message line and three choices); right of the message lies its plain fill.
    const int dialog_top = cy - 60, dialog_left = cx - 130;
    auto dialog_drawn = [&] {
        const Pixel p = pixel_at(*window, dialog_left + 240, dialog_top + 30);
        return p.r == frame_fill.r && p.g == frame_fill.g && p.b == frame_fill.b;
    };
    ASSERT_TRUE(wait_for(dialog_drawn, 10s)) << client_log();
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "e2e_modal_dialog.png", screenshot(*window)).has_value());
    auto answers = [&] {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& message : server.live_messages()) {
            if (!message.empty() && message[0] == 0xF9) out.push_back(message);
        }
        return out;
    };
    // Down twice selects the second choice; Enter answers with the enter button and that choice's id.
    keyboard.tap(XK_Down);
    keyboard.tap(XK_Down);
    keyboard.tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return answers().size() == 1; }, 10s)) << client_log();
    EXPECT_EQ(answers()[0], (std::vector<std::uint8_t>{0xF9, 0xF5, 0x01, 0, 0, 1, 11}));

    // The second question takes its place: a click on the third choice, then on "Go" at the window's
    // bottom right, answers it.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(dialog_drawn());
    keyboard.click(*window, cx, dialog_top + 22 + 16 + 6 + 2 * 16 + 8);
    keyboard.click(*window, dialog_left + 260 - 6 - 6, dialog_top + 120 - 6 - 8);
    ASSERT_TRUE(wait_for([&] { return answers().size() == 2; }, 10s)) << client_log();
    EXPECT_EQ(answers()[1], (std::vector<std::uint8_t>{0xF9, 0xF6, 0x01, 0, 0, 1, 12}));
    EXPECT_TRUE(wait_for([&] { return !dialog_drawn(); }, 5s));
}

TEST_F(WindowEndToEnd, WithoutADisplayTheClientClosesItsConfigurationKeepsEveryBadCopyAndFails) {
    // A configuration directory an older client left open, holding a second unreadable settings file.
    vandel::testing::write_file(config / "settings.cfg.bad", "older\xFF");
    vandel::testing::write_file(config / "settings.cfg", "newer\xFF");
    ::chmod(config.c_str(), 0755);

    std::string path = client.string();
    const std::string out = (root / "client.log").string();
    std::vector<std::string> env = {"DISPLAY=:99999", "HOME=" + root.string(), "XDG_CONFIG_HOME=" + (root / "xdg").string(),
                                    "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char* argv[] = {path.data(), nullptr};
    ASSERT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto status = wait_exit(20s);
    ASSERT_TRUE(status);
    EXPECT_NE(*status, 0);
    EXPECT_NE(client_log().find("Tessaly client v0.12.5"), std::string::npos) << client_log();

    // Started, the client closed the directory and set the new file aside beside the earlier copy.
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(vandel::testing::read_file(config / "settings.cfg.bad"), "older\xFF");
    EXPECT_EQ(vandel::testing::read_file(config / "settings.cfg.bad.1"), "newer\xFF");
}

}  // namespace
