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
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "graphics/image.hpp"
#include "support/live_client.hpp"
#include "support/xvfb.hpp"
#include "testserver/small_world.hpp"
#include "ui/tokens.hpp"

#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using namespace vandel::testing;
using WindowLive = LiveClient;

fs::path window_record(const fs::path& config) { return config / "blobs" / "client" / "window.txt"; }

TEST_F(WindowLive, FirstStartDrawsContinuouslyAndClosesCleanlySavingItsGeometry) {
    // A chosen graphics API: its marker goes only after 120 drawn frames, which shows the loop keeps drawing.
    vandel::testing::write_file(config / "settings.cfg", "graphics_api=3\n");
    start_client();
    const auto window = find_window();
    ASSERT_TRUE(window) << failure_log();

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
    Rgb seen{};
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
    EXPECT_TRUE(drawn) << failure_log();
    ASSERT_TRUE(wait_for([&] { return client_log().find("renderer initialized") != std::string::npos; }, 20s));
    EXPECT_TRUE(wait_for([&] { return !fs::exists(config / "graphics.trying"); }, 30s)) << failure_log();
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
    ASSERT_TRUE(status) << failure_log();
    EXPECT_EQ(*status, 0) << failure_log();
    // Promptly, not at once: a busy machine slows the exit (and the leak check after it) too.
    EXPECT_LT(took, 5s) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    RecordProperty("close_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));

    const auto record = vandel::testing::read_file(window_record(config));
    EXPECT_TRUE(record.starts_with("width=984\nheight=648\n")) << record;
    EXPECT_TRUE(record.ends_with("maximized=0\n")) << record;
    EXPECT_NE(vandel::testing::read_file(config / "settings.cfg").find("graphics_api=3"), std::string::npos);
}

TEST_F(WindowLive, ANextStartRestoresTheGeometryAndGivesUpAnApiThatNeverDrew) {
    vandel::testing::write_file(window_record(config), "width=1000\nheight=700\nx=30\ny=40\nmaximized=0\n");
    // The last start on this API left its marker: this one goes back to Auto and says so in the settings.
    vandel::testing::write_file(config / "settings.cfg", "graphics_api=1\n");
    vandel::testing::write_file(config / "graphics.trying", "1");
    start_client();
    const auto window = find_window();
    ASSERT_TRUE(window) << failure_log();
    // The window is shown just before the application takes it over: wait for the renderer's turn.
    EXPECT_TRUE(wait_for([&] { return client_log().find("renderer initialized") != std::string::npos; }, 20s));
    EXPECT_FALSE(fs::exists(config / "graphics.trying"));
    EXPECT_NE(vandel::testing::read_file(config / "settings.cfg").find("graphics_api=0\n"), std::string::npos);
    EXPECT_NE(client_log().find("back to Auto"), std::string::npos) << failure_log();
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
    ASSERT_TRUE(status) << failure_log();
    EXPECT_EQ(*status, 0) << failure_log();
    EXPECT_EQ(vandel::testing::read_file(window_record(config)), "width=1000\nheight=700\nx=30\ny=40\nmaximized=0\n");
}

TEST_F(WindowLive, ARecordThatGivesNoGeometryIsKeptAsideAndTheCloseSavesTheWindowAfresh) {
    // Cut after its first line: a width without a height is no size.
    const std::string cut = "width=1000\nhei";
    vandel::testing::write_file(window_record(config), cut);
    start_client();
    const auto window = find_window();
    ASSERT_TRUE(window) << failure_log();
    const fs::path bad = fs::path(window_record(config)) += ".bad";
    ASSERT_TRUE(wait_for([&] { return client_log().find("blob: unreadable, moved aside") != std::string::npos; }, 20s))
        << failure_log();
    EXPECT_NE(client_log().find("to=" + bad.string()), std::string::npos) << failure_log();
    EXPECT_EQ(vandel::testing::read_file(bad), cut);
    // The window took the default size, as without a record.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, *window, &attributes));
    EXPECT_EQ(attributes.width, 984);
    EXPECT_EQ(attributes.height, 648);
    ASSERT_TRUE(wait_for([&] { return client_log().find("first frame presented") != std::string::npos; }, 20s))
        << failure_log();
    save_settled_screenshot(*window, "window_record_set_aside.png");

    send_close(*window);
    const auto status = wait_exit(10s);
    ASSERT_TRUE(status) << failure_log();
    EXPECT_EQ(*status, 0) << failure_log();
    EXPECT_TRUE(vandel::testing::read_file(window_record(config)).starts_with("width=984\nheight=648\n"));
    EXPECT_EQ(vandel::testing::read_file(bad), cut);
}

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

TEST_F(WindowLive, APlayerLogsInEntersTheSmallWorldAndWalksWithTheArrowKeys) {
    // Our server on a free port, playing the small world for account 1 as the README's run command starts it.
    auto script = small_world_script();
    auto watch = std::make_shared<WorldWatch>();
    script.live.world = [watch](std::uint32_t player_id, const std::string& name) {
        return std::make_unique<WatchedWorld>(player_id, name, watch);
    };
    enter_small_world(std::move(script));
    ASSERT_FALSE(server->attempts().empty());
    EXPECT_EQ(server->attempts()[0].account, 1u);

    auto walks = [&] {
        std::vector<std::uint8_t> opcodes;
        for (const auto& message : server->live_messages()) {
            if (!message.empty() && message[0] >= 0x65 && message[0] <= 0x6D && message[0] != 0x69) {
                opcodes.push_back(message[0]);
            }
        }
        return opcodes;
    };
    // Right held until it has repeated, then Up tapped: steps east, then one north.
    keyboard->key(XK_Right, true);
    const bool repeated = wait_for([&] { return std::ranges::count(walks(), 0x66) >= 2; }, 10s);
    keyboard->key(XK_Right, false);
    ASSERT_TRUE(repeated) << "holding the key walks on" << failure_log();
    keyboard->tap(XK_Up);
    ASSERT_TRUE(wait_for([&] { return !walks().empty() && walks().back() == 0x65; }, 10s)) << failure_log();
    const auto sent = walks();
    EXPECT_GE(sent.size(), 3u);
    for (std::size_t i = 0; i + 1 < sent.size(); ++i) EXPECT_EQ(sent[i], 0x66) << i;

    // The client's own world update shows the player where the server put it: east of the start, one north
    // (once the server has taken the step north, which a busy machine may answer late).
    const auto start = WorldWatch::pack(kemu::testserver::SmallWorld::start);
    const auto north_of_start = [&](std::uint64_t at) {
        return ((at >> 8) & 0xFFFF) == std::uint64_t{kemu::testserver::SmallWorld::start.y} - 1u;
    };
    ASSERT_TRUE(wait_for(
        [&] {
            const std::uint64_t at = watch->player;
            return at != start && north_of_start(at) && last_logged_position(client_log()) == at;
        },
        10s))
        << failure_log();
    const std::uint64_t now_at = watch->player;
    EXPECT_GT(now_at >> 24, std::uint64_t{kemu::testserver::SmallWorld::start.x});
    EXPECT_EQ((now_at >> 8) & 0xFFFF, std::uint64_t{kemu::testserver::SmallWorld::start.y} - 1u);

    // A screenshot of the world, kept in the build directory: the map is the grass-covered middle of the
    // window, centred on the player, whose outfit stands out from the grass around it.
    const auto shot = settled_screenshot(*window);  // the last step's glide ends
    ASSERT_GT(shot.width, 0u);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "e2e_world.png", shot).has_value());
    const auto [left, top, right, bottom] = grass_bounds(shot);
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
        const Rgb p = pixel_at(*window, dialog_left + 240, dialog_top + 30);
        return p.r == frame_fill.r && p.g == frame_fill.g && p.b == frame_fill.b;
    };
    ASSERT_TRUE(wait_for(dialog_drawn, 10s)) << failure_log();
    save_screenshot(*window, "e2e_modal_dialog.png");
    auto answers = [&] {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& message : server->live_messages()) {
            if (!message.empty() && message[0] == 0xF9) out.push_back(message);
        }
        return out;
    };
    // Down twice selects the second choice; Enter answers with the enter button and that choice's id.
    keyboard->tap(XK_Down);
    keyboard->tap(XK_Down);
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return answers().size() == 1; }, 10s)) << failure_log();
    EXPECT_EQ(answers()[0], (std::vector<std::uint8_t>{0xF9, 0xF5, 0x01, 0, 0, 1, 11}));

    // The second question takes its place: a click on the third choice, then on "Go" at the window's
    // bottom right, answers it. The clicks wait until the second question is on screen and still (a press on
    // what the player has not seen yet does nothing), and the choice is clicked until it shows selected.
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=modal_dialog", 1, 10s)) << failure_log();
    const int third_choice_y = dialog_top + 22 + 16 + 6 + 2 * 16 + 8;
    ASSERT_TRUE(wait_for([&] {
        const auto unselected = settled_screenshot(*window);
        keyboard->click(cx, third_choice_y);
        return wait_changed(*window, unselected, cx, third_choice_y, 4, 3s);
    }, 20s)) << failure_log();
    keyboard->click(dialog_left + 260 - 6 - 6, dialog_top + 120 - 6 - 8);
    ASSERT_TRUE(wait_for([&] { return answers().size() == 2; }, 10s)) << failure_log();
    EXPECT_EQ(answers()[1], (std::vector<std::uint8_t>{0xF9, 0xF6, 0x01, 0, 0, 1, 12}));
    EXPECT_TRUE(wait_for([&] { return !dialog_drawn(); }, 5s));
}

TEST_F(WindowLive, WithoutADisplayTheClientClosesItsConfigurationKeepsEveryBadCopyAndFails) {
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
    EXPECT_NE(client_log().find("Tessaly client v0.12.5"), std::string::npos) << failure_log();

    // Started, the client closed the directory and set the new file aside beside the earlier copy.
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(vandel::testing::read_file(config / "settings.cfg.bad"), "older\xFF");
    EXPECT_EQ(vandel::testing::read_file(config / "settings.cfg.bad.1"), "newer\xFF");
}

}  // namespace
