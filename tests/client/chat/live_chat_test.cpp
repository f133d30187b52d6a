// The real client in the small world: the player types a greeting with real key presses and sends it with
// Enter; the server hears the say command byte for byte, the NPC answers, and the server's announcement is
// drawn over the map.

#include <gtest/gtest.h>

#include <chrono>

#include "graphics/image.hpp"
#include "support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using LiveChat = LiveClient;

// The announcement's red, (208, 48, 48), where the text is drawn at full strength.
bool announcement_red(Rgb c) { return c.r > 170 && c.r < 240 && c.g < 80 && c.b < 80; }

// Red pixels inside the grass-covered map.
int red_over_map(const kemu::graphics::RgbaImage& shot) {
    const auto [left, top, right, bottom] = grass_bounds(shot);
    int red = 0;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) red += announcement_red(rgb_at(shot, x, y)) ? 1 : 0;
    }
    return red;
}

TEST_F(LiveChat, APlayerTypesAGreetingSendsItWithEnterAndTheAnswersAreShown) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    const int red_before = red_over_map(settled_screenshot(*window));

    // Letters walk by default, so Enter opens the line first.
    keyboard->tap(XK_Return);
    keyboard->type("hi");
    keyboard->tap(XK_Return);
    // 0x96, talk mode 1 (say), the text's length, the text.
    const kemu::testserver::Bytes say{0x96, 0x01, 0x02, 0x00, 'h', 'i'};
    ASSERT_TRUE(wait_for([&] { return !sent(0x96).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96), std::vector<kemu::testserver::Bytes>{say});

    // The NPC's answer and the server's announcement come back; the announcement shows over the map.
    int red_after = 0;
    EXPECT_TRUE(wait_for([&] { return (red_after = red_over_map(screenshot(*window))) > red_before + 30; }, 10s))
        << red_before << " " << red_after << "\n" << failure_log();
    save_screenshot(*window, "e2e_chat.png");

    // The line closed on sending: Enter on the empty line sends nothing more; the next line typed is the next
    // one the server gets.
    keyboard->tap(XK_Return);
    keyboard->tap(XK_Return);
    keyboard->tap(XK_Return);
    keyboard->type("bye");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0x96).size() >= 2; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96), (std::vector<kemu::testserver::Bytes>{say, {0x96, 0x01, 0x03, 0x00, 'b', 'y', 'e'}}));
}

}  // namespace
}  // namespace vandel::testing
