// A Look in the real client against the small world: Shift and a right click on the grass beside the player ask
// the world what lies there, and its answer, "You see grass.", stands over the map where the player looked.
// Screen: look_floor.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::Bytes;
using kemu::testserver::SmallWorld;

using LookLive = LiveClient;

TEST_F(LookLive, AShiftRightClickOnTheFloorShowsWhatTheWorldSeesThere) {
    enter_small_world(small_world_script());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "no map on screen\n" << failure_log();
    const auto [x, y] = square_on_screen(*view, SmallWorld::start, SmallWorld::start.x, SmallWorld::start.y + 1);
    keyboard->move(100, 600);
    const auto before = settled_screenshot(*window);

    keyboard->key(XK_Shift_L, true);
    keyboard->click(x, y, 3);
    keyboard->key(XK_Shift_L, false);
    // 0x8C, the square south of the start, item id 0, the grass at the bottom of its stack.
    ASSERT_TRUE(wait_for([&] { return !sent(0x8C).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x8C).front(), (Bytes{0x8C, 96, 0, 104, 0, 7, 0, 0, 0}));

    // The world's answer, a look text (0xB4, class 0x13), is what the client shows.
    const std::string seen = "You see grass.";
    Bytes answer{0xB4, 0x13, static_cast<std::uint8_t>(seen.size()), 0};
    answer.insert(answer.end(), seen.begin(), seen.end());
    EXPECT_TRUE(wait_for([&] {
        const auto frames = server->live_frame_bytes_sent();
        return std::ranges::any_of(frames, [&](const Bytes& f) { return !std::ranges::search(f, answer).empty(); });
    }, 10s)) << failure_log();
    EXPECT_TRUE(wait_for([&] { return look_text_shown(before, *view); }, 10s)) << "the look's text is not on screen\n"
                                                                            << failure_log();
    save_screenshot(*window, "look_floor.png");
}

}  // namespace
}  // namespace vandel::testing
