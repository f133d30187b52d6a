// What the server tells the player, in the real client against the small world: the information text said
// with "notice" shows in its dialog, a text longer than its window ("chronicle") opens in the middle of the map
// and scrolls under the wheel, and a chest two squares away is walked up to (never onto) and opened in a window
// as tall as its eight slots. Screens: server_information.png, server_text_scrolled.png, chest_opened_beside.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "game/path.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/image.hpp"
#include "support/dialog_driving.hpp"
#include "support/live_client.hpp"
#include "testserver/announcements.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::RgbaImage;
using kemu::testserver::SmallWorld;

// Whether any pixel inside (x, y, w, h) differs between the two shots.
bool changed_within(const RgbaImage& a, const RgbaImage& b, int x, int y, int w, int h) {
    for (int py = std::max(0, y); py < std::min(static_cast<int>(a.height), y + h); ++py) {
        for (int px = std::max(0, x); px < std::min(static_cast<int>(a.width), x + w); ++px) {
            if (!(rgb_at(a, px, py) == rgb_at(b, px, py))) return true;
        }
    }
    return false;
}

class ServerWindowsLive : public LiveClient {
protected:
    void say(std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    }
    // The last container window the client reported: "containers: window shown id=N x=.. y=.. w=.. h=..".
    std::optional<std::array<float, 4>> last_container_window() {
        const std::string log = client_log();
        const auto at = log.rfind("containers: window shown id=");
        if (at == std::string::npos) return std::nullopt;
        const auto fields = log.find(" x=", at);
        std::array<float, 4> r{};
        if (std::sscanf(log.c_str() + fields, " x=%f y=%f w=%f h=%f", &r[0], &r[1], &r[2], &r[3]) != 4) return std::nullopt;
        return r;
    }
};

TEST_F(ServerWindowsLive, TheInformationTextALongTextAndAChestTwoSquaresAway) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << failure_log();
    const MapView v = *steady;

    // 1. The server's information text opens its dialog; Enter answers it.
    say("notice");
    ASSERT_TRUE(wait_for([&] { return client_log().find("dialogs: opened root=quit") != std::string::npos; }, 10s))
        << failure_log();
    const RgbaImage informed = settled_screenshot(*window);
    save_screenshot(*window, "server_information.png");
    keyboard->tap(XK_Return);
    // The dialog, in the middle of the window, goes before the chat line is opened again.
    const int mx = static_cast<int>(informed.width) / 2, my = static_cast<int>(informed.height) / 2;
    ASSERT_TRUE(wait_for([&] { return changed_within(informed, screenshot(*window), mx - 20, my - 20, 40, 40); }, 10s))
        << "the information stayed open\n" << failure_log();
    settled_screenshot(*window);

    // 2. A text longer than its window opens in the middle of the map (the first of a cascade), and the wheel
    //    over it scrolls its lines.
    say("chronicle");
    const auto texts = [&] { return shown_windows(client_log(), "text_window/"); };
    ASSERT_TRUE(wait_for([&] { return texts().size() == 1; }, 10s)) << failure_log();
    const auto text = texts().front();
    const RgbaImage opened = screenshot(*window);
    const auto layout = kemu::graphics::hud_layout_strips(1, 1, {}, static_cast<float>(opened.width),
                                                          static_cast<float>(opened.height), 140);
    EXPECT_NEAR(text.x + text.w / 2, layout.map.x + layout.map.w / 2, 2.0f);
    const RgbaImage before = settled_screenshot(*window);
    keyboard->wheel(static_cast<int>(text.x + text.w / 2), static_cast<int>(text.y + text.h / 2), -5);
    const int tx = static_cast<int>(text.x), ty = static_cast<int>(text.y), tw = static_cast<int>(text.w),
              th = static_cast<int>(text.h);
    ASSERT_TRUE(wait_for([&] { return changed_within(before, screenshot(*window), tx, ty, tw, th); }, 10s))
        << "the text did not scroll\n" << failure_log();
    const RgbaImage scrolled = settled_screenshot(*window);
    save_screenshot(*window, "server_text_scrolled.png");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_for([&] { return changed_within(scrolled, screenshot(*window), tx, ty, tw, th); }, 10s))
        << "the text stayed open\n" << failure_log();

    // 3. Two squares from the chest (which nobody may stand on), a right click walks up beside it and opens it.
    constexpr kemu::testserver::mapwire::WirePosition from{96, 100, 7};
    const auto [fx, fy] = square_on_screen(v, SmallWorld::start, from.x, from.y);
    keyboard->click(fx, fy);
    ASSERT_TRUE(wait_for([&] { return client_log().find("x=96 y=100 z=7") != std::string::npos; }, 15s)) << failure_log();
    settled_screenshot(*window);  // the last step drawn to its end
    const std::size_t walks_before = sent(0x64).size();
    const auto [cx, cy] = square_on_screen(v, from, SmallWorld::chest.x, SmallWorld::chest.y);
    keyboard->click(cx, cy, 3);
    ASSERT_TRUE(wait_for([&] { return sent(0x64).size() > walks_before; }, 10s)) << failure_log();
    // The route ends beside the chest, not on it.
    const auto route = sent(0x64).back();
    int x = from.x, y = from.y;
    for (std::size_t i = 2; i < route.size(); ++i) {
        const auto d = kemu::game::path::step_delta(route[i]);
        ASSERT_TRUE(d);
        x += d->first;
        y += d->second;
    }
    EXPECT_LE(std::max(std::abs(x - SmallWorld::chest.x), std::abs(y - SmallWorld::chest.y)), 1);
    EXPECT_FALSE(x == SmallWorld::chest.x && y == SmallWorld::chest.y);
    // On arrival the chest is used and its window shows two rows of slots: eight, whatever it holds.
    ASSERT_TRUE(wait_for([&] { return !sent(0x82).empty() && last_container_window().has_value(); }, 15s))
        << failure_log();
    // Its height comes from its eight slots, not the few items it holds (one row): the column may squeeze it
    // below its two full rows.
    const auto chest = *last_container_window();
    EXPECT_GT(chest[3], 24.0f + 34.0f);
    EXPECT_LE(chest[3], 24.0f + 34.0f * 2);
    save_settled_screenshot(*window, "chest_opened_beside.png");
}

}  // namespace
}  // namespace vandel::testing
