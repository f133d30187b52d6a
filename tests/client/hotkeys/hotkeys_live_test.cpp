// The real client in the small world with the action bars on screen: a healing word on F1 is said when the
// player presses F1, and the health the server gives back shows in the health circle; a cell's text far longer
// than the chat line is said only as far as the line takes it; a held key says nothing behind the Options window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include "graphics/image.hpp"
#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using LiveHotkeys = LiveClient;

// 0x96, talk mode 1 (say), the text's length, the text.
kemu::testserver::Bytes say(std::string_view text) {
    kemu::testserver::Bytes out{0x96, 0x01, static_cast<std::uint8_t>(text.size()), 0x00};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// Pixels that differ between two shots in the upper left of the map, left of the player's speech: where
// the health crescent, filling from its bottom, grows when health rises.
int changed_upper_left(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b) {
    const auto [left, top, right, bottom] = grass_bounds(a);
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    int n = 0;
    for (int y = top; y < cy; ++y) {
        for (int x = left; x < cx - 80; ++x) n += rgb_at(a, x, y) == rgb_at(b, x, y) ? 0 : 1;
    }
    return n;
}

TEST_F(LiveHotkeys, AHealingWordOnF1IsSaidAndTheHealthRises) {
    // Aldric's first bar holds the healing word on F1; the circles show health around the player.
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
               "# default keys filled\n# manager keys moved\n0|spell|F1|asha ula\n");
    write_file(config / "settings.cfg", "health_mana_circles=1\n");
    enter_small_world(small_world_script());
    ASSERT_TRUE(wait_for([&] { return grass_bounds(screenshot(*window))[2] > 0; }, 10s)) << failure_log();
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const auto before = settled_screenshot(*window);
    save_screenshot(*window, "e2e_hotkeys_before.png");

    keyboard->tap(XK_F1);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96), std::vector<kemu::testserver::Bytes>{say("asha ula")});
    // The server healed 30 of the 45 missing points: the health crescent grew. The first bar shows the
    // spell's icon in its first cell.
    auto after = screenshot(*window);
    EXPECT_TRUE(wait_for([&] { return changed_upper_left(before, after = screenshot(*window)) > 100; }, 10s));
    save_screenshot(*window, "e2e_hotkeys_f1.png");
}

// A text of ten thousand characters in the first bar's file, sent at once on F2: the player's F2 says as much of it
// as the chat line takes, 255 characters, and no more.
TEST_F(LiveHotkeys, ATextCellSaysNoMoreThanTheChatLineTakes) {
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
               "# default keys filled\n# manager keys moved\n1|text|F2|1:" + std::string(10'000, 'a') + "\n");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    keyboard->tap(XK_F2);
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96), std::vector<kemu::testserver::Bytes>{say(std::string(255, 'a'))});
    save_settled_screenshot(*window, "e2e_hotkeys_long_text.png");
}

// F1 held as a sent text says its line again and again; while the Options window, opened from the top menu with
// F1 still held, stands open, it says nothing, and once Escape closed the window the key still held says the line
// again. Screen: e2e_hotkeys_held_behind_options.png.
TEST_F(LiveHotkeys, AHeldKeySaysNothingBehindTheOptionsWindow) {
    write_file(config / "actionbar" / "Velmora" / "Aldric.txt",
               "# default keys filled\n# manager keys moved\n0|text|F1|1:hello all\n");
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    keyboard->key(XK_F1, true);
    ASSERT_TRUE(wait_for([&] { return sent(0x96).size() >= 2; }, 10s)) << "the held key did not repeat\n" << failure_log();

    const std::size_t opened = log_count("options: opened");
    keyboard->click(14, 12);
    ASSERT_TRUE(wait_log_count("options: opened", opened)) << failure_log();
    ASSERT_TRUE(wait_on_screen("options: opened")) << failure_log();
    // Once the screen holds still, a line said before the window opened has reached the server.
    save_settled_screenshot(*window, "e2e_hotkeys_held_behind_options.png");
    const std::size_t said = sent(0x96).size();
    // The key stays down as long as four of its repeats take: a repeat behind the window would show in that time.
    const auto until = std::chrono::steady_clock::now() + 2s;
    (void)wait_for([&] { return std::chrono::steady_clock::now() >= until || sent(0x96).size() > said; }, 3s);
    EXPECT_EQ(sent(0x96).size(), said) << "the held key spoke behind the Options window";

    const std::size_t closed = log_count("options: closed");
    keyboard->tap(XK_Escape);
    ASSERT_TRUE(wait_log_count("options: closed", closed)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return sent(0x96).size() > said; }, 10s)) << "the key still held said nothing\n" << failure_log();
    keyboard->key(XK_F1, false);
    EXPECT_EQ(sent(0x96).back(), say("hello all"));
}

}  // namespace
}  // namespace vandel::testing
