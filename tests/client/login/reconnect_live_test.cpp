// The real client loses its server in the world: the reconnect banner stands over the login backdrop with its
// attempt, the attempts follow one another against the refusing port, and its Cancel button (clicked with the
// pointer) gives the reconnect up.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ui/tokens.hpp"
// Last: it brings Xlib's macros.
#include "support/live_client.hpp"

namespace {

using namespace std::chrono_literals;
using namespace vandel::testing;
using ReconnectLive = LiveClient;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The banner's frame: the pixels of the window fill in the top band of the screen, around its middle column.
std::optional<Box> banner_box(const kemu::graphics::RgbaImage& shot) {
    const auto fill = kemu::ui::tokens::client_theme()[0];
    const Rgb frame{fill.r, fill.g, fill.b};
    Box box{static_cast<int>(shot.width), 100, -1, -1};
    for (int y = 0; y < std::min(100, static_cast<int>(shot.height)); ++y) {
        for (int x = 0; x < static_cast<int>(shot.width); ++x) {
            if (rgb_at(shot, x, y) != frame) continue;
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    }
    // Until the banner's frame is presented the screen can still show the world, whose top bar has the same
    // fill across the whole width.
    if (box.width() < 80 || box.height() < 20 || box.width() * 2 >= static_cast<int>(shot.width)) return std::nullopt;
    return box;
}

// Pixels inside the box that are far brighter than the frame: the drawn text and the button label.
int bright_pixels(const kemu::graphics::RgbaImage& shot, const Box& box) {
    int count = 0;
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            const Rgb c = rgb_at(shot, x, y);
            count += c.r + c.g + c.b > 400 ? 1 : 0;
        }
    }
    return count;
}

bool same_pixels(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, const Box& box) {
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            if (rgb_at(a, x, y) != rgb_at(b, x, y)) return false;
        }
    }
    return true;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST_F(ReconnectLive, TheBannerShowsItsAttemptOverTheBackdropAndCancelGivesUp) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();

    // The server goes away: the client starts retrying.
    server.reset();
    ASSERT_TRUE(wait_for([&] { return client_log().find("reconnecting attempt=1") != std::string::npos; }, 20s))
        << failure_log();
    // The banner drawn with its text, once a presented frame holds it, on a screen that has settled.
    ASSERT_TRUE(wait_log_count("kemu-ui: root on screen root=reconnect", 0, 20s)) << failure_log();
    kemu::graphics::RgbaImage first;
    std::optional<Box> box;
    wait_for([&] {
        first = settled_screenshot(*window);
        box = banner_box(first);
        return box && bright_pixels(first, *box) > 60;
    }, 30s);
    ASSERT_TRUE(box) << "no banner frame at the top of the window";
    // Centred on the window, a few pixels down, with its text and button label drawn.
    const int centre = static_cast<int>(first.width) / 2;
    EXPECT_LE(std::abs((box->left + box->right) / 2 - centre), 3) << box->left << ".." << box->right;
    EXPECT_LE(box->top, 12);
    EXPECT_GT(bright_pixels(first, *box), 60);
    save_screenshot(*window, "reconnect_banner.png");

    // Each refused attempt is followed by the next one 2.5 s later, and the banner shows its number.
    ASSERT_TRUE(wait_for([&] { return client_log().find("reconnecting attempt=2") != std::string::npos; }, 8s))
        << failure_log();
    kemu::graphics::RgbaImage second;
    wait_for([&] {
        second = settled_screenshot(*window);
        return banner_box(second) && !same_pixels(first, second, *box);
    }, 20s);
    ASSERT_TRUE(banner_box(second)) << "the banner went away on the second attempt";
    EXPECT_FALSE(same_pixels(first, second, *box)) << "the banner still shows the first attempt";
    save_screenshot(*window, "reconnect_banner_second.png");
    EXPECT_TRUE(wait_for([&] { return client_log().find("reconnecting attempt=3") != std::string::npos; }, 8s))
        << failure_log();

    // Cancel sits at the right end of the banner's lower row, as the banner stands on screen now: one click gives the
    // reconnect up (also when it lands as the banner is built again for the next attempt) and leaves the game screen
    // for the character list the session had.
    std::optional<Box> now;
    ASSERT_TRUE(wait_for([&] { return (now = banner_box(settled_screenshot(*window))).has_value(); }, 20s))
        << "no banner on screen to cancel\n" << failure_log();
    keyboard->click(now->right - 8 - 10, now->bottom - 6 - 8);
    ASSERT_TRUE(wait_for([&] { return client_log().find("reconnect cancelled by the player") != std::string::npos; }, 20s))
        << failure_log();
    EXPECT_TRUE(wait_for([&] { return client_log().find("to=CharSelect") != std::string::npos; }, 5s)) << failure_log();
    const std::size_t attempts = count_of(client_log(), "reconnecting attempt=");
    // No attempt follows within a retry's interval (2.5 s) and a margin: an absence has to be watched for a while.
    EXPECT_FALSE(wait_for([&] { return count_of(client_log(), "reconnecting attempt=") > attempts; }, 3500ms))
        << "the client went on retrying";
    const auto after = screenshot(*window);
    const auto gone = banner_box(after);
    EXPECT_TRUE(!gone || !same_pixels(first, after, *box)) << "the banner is still there";
    save_screenshot(*window, "reconnect_cancelled.png");
}

}  // namespace
