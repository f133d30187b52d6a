// Leaving the world in the real client against the small world: the tooltip the map showed under the resting
// pointer goes with the game screen, so the character list the logout leads to is drawn where the tooltip stood
// as it was before the world was entered, wherever the pointer goes. Screens: leaving_tooltip_on_map.png, leaving_char_list.png.
// And a panel dragged when the logout completes is dropped nowhere: the next entry finds it where it was before
// the press. Screens: leaving_panel_dragged.png, leaving_panel_back.png.

#include <gtest/gtest.h>

#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using vandel::testing::grass_like;
using vandel::testing::logged_box;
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
    // What a busy machine draws late (the map's last squares, a creature passing) is waited out.
    ASSERT_TRUE(wait_for([&] { return grass_like(pixel_at(*window, tip_x, tip_y)); }, 10s)) << failure_log();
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

TEST_F(LeavingLive, APanelDraggedWhenTheLogoutCompletesIsFoundWhereItWas) {
    enter_small_world(small_world_script());
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(panels_placed({1})) << failure_log();
    constexpr std::string_view vip_shown = "dock: panel shown root=hud/vip";
    const auto before = logged_box(client_log(), vip_shown, "frame");
    ASSERT_TRUE(before) << failure_log();

    // The VIP list's title pressed and carried towards the map; the panel follows the pointer.
    const auto still = settled_screenshot(*window);
    keyboard->move(before->x + 30, before->y + 8);
    keyboard->press(1, true);
    for (int step = 1; step <= 4; ++step) keyboard->move(before->x + 30 + 60 * step, before->y + 8 + 20 * step);
    ASSERT_TRUE(wait_changed(*window, still, before->x + 30 + 240, before->y + 8 + 80 + 20, 10)) << failure_log();
    save_settled_screenshot(*window, "leaving_panel_dragged.png");

    // Ctrl+Q logs out with the button still down; the character list follows once the server lets go.
    const std::size_t lists = log_count("to=CharSelect");
    keyboard->chord(XK_Control_L, XK_q);
    ASSERT_TRUE(wait_log_count("to=CharSelect", lists, 15s)) << failure_log();
    keyboard->press(1, false);

    // In again: the panel stands where it stood before the press.
    const std::size_t shown = log_count(vip_shown), entries = log_count("to=InGame");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_log_count("to=InGame", entries, 20s)) << failure_log();
    ASSERT_TRUE(wait_log_count(vip_shown, shown, 20s)) << failure_log();
    ASSERT_TRUE(panels_placed({1})) << failure_log();
    const auto after = logged_box(client_log(), vip_shown, "frame");
    ASSERT_TRUE(after) << failure_log();
    EXPECT_EQ(std::tuple(after->x, after->y, after->w, after->h), std::tuple(before->x, before->y, before->w, before->h))
        << failure_log();
    save_settled_screenshot(*window, "leaving_panel_back.png");
}

}  // namespace
