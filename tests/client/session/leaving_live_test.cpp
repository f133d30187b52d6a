// Leaving the world in the real client against the small world: the tooltip the map showed under the resting
// pointer goes with the game screen, so the character list the logout leads to is drawn where the tooltip stood
// as it was before the world was entered, wherever the pointer goes. Screens: leaving_tooltip_on_map.png, leaving_char_list.png.

#include <gtest/gtest.h>

#include "client/support/live_client.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::grass_like;
using vandel::testing::near;
using vandel::testing::rgb_at;
using vandel::testing::wait_for;

class LeavingLive : public vandel::testing::LiveClient {};

TEST_F(LeavingLive, TheMapsTooltipGoesWithTheGameScreen) {
    serve(small_world_script());
    start_at_login_form();
    ASSERT_FALSE(HasFatalFailure());
    keyboard->type("1");
    keyboard->tap(XK_Tab);
    keyboard->type("qorv");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return log_count("to=CharSelect") > 0; }, 20s)) << failure_log();
    // The pointer out of the way, in the corner: nothing of the list is hovered.
    keyboard->move(2, 2);
    const auto list_before = settled_screenshot(*window);
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return log_count("to=InGame") > 0; }, 20s)) << failure_log();
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();

    // The pointer rests on a grass square two up and two left of the player; the tooltip box opens below and
    // right of it, over the grass beside.
    const int px = view->centre_x - 2 * view->tile, py = view->centre_y - 2 * view->tile;
    const int tip_x = px + 30, tip_y = py + 26;
    ASSERT_TRUE(grass_like(pixel_at(*window, tip_x, tip_y)));
    keyboard->move(px, py);
    ASSERT_TRUE(wait_for([&] { return !grass_like(pixel_at(*window, tip_x, tip_y)); }, 10s)) << "no tooltip\n"
                                                                                              << failure_log();
    save_settled_screenshot(*window, "leaving_tooltip_on_map.png");

    // Log Out in the quit question; the pointer stays where it rested.
    const std::size_t asked = log_count("quit: question shown");
    send_close(*window);
    ASSERT_TRUE(wait_log_count("quit: question shown", asked)) << failure_log();
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return log_count("to=CharSelect") > 1; }, 15s)) << failure_log();
    // Back in the corner, as before the world: whatever the list shows under the pointer is as it was then.
    keyboard->move(2, 2);
    const auto list_after = settled_screenshot(*window);
    save_screenshot(*window, "leaving_char_list.png");

    // Where the tooltip stood the character list looks as it did before the world.
    int differing = 0;
    for (int y = tip_y - 6; y <= tip_y + 6; ++y) {
        for (int x = tip_x - 14; x <= tip_x + 14; ++x) {
            if (!near(rgb_at(list_after, x, y), rgb_at(list_before, x, y))) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "a tooltip stays on the character list\n" << failure_log();
}

}  // namespace
