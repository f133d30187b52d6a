// What is drawn over what in the real client against the small world: the ghost of the coins dragged from the
// meadow lies over the merchant's window it is carried across (the pixels under the pointer change as it
// arrives), and the character list opened over the live session (Ctrl+G) keeps the action bars painted in their
// band, where no grass of the map shows. Screens: paint_ghost_over_shop.png, paint_char_list_over_world.png.

#include <gtest/gtest.h>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;

class PaintOrderLive : public LiveClient {
protected:
    bool logged(const std::string& text) { return client_log().find(text) != std::string::npos; }
};

TEST_F(PaintOrderLive, TheGhostLiesOverTheShopAndTheCharacterListKeepsTheBars) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;
    // Beside the coins on the meadow, near enough to Marla for her shop.
    constexpr kemu::testserver::mapwire::WirePosition by_coins{100, 103, 7};
    ASSERT_TRUE(click_to_walk(v, SmallWorld::start, by_coins.x, by_coins.y,
                              [](const auto& p) { return p == std::tuple{100u, 103u, 7u}; }))
        << failure_log();
    keyboard->tap(XK_Return);
    keyboard->type("trade");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown"); }, 10s)) << failure_log();
    const auto list = logged_part(client_log(), "shop: shown", "list");
    ASSERT_TRUE(list) << failure_log();

    // 1. The pointer resting over the shop's list, then the coins carried there: the ghost shows over the window.
    const int over_x = static_cast<int>((*list)[0] + (*list)[2] / 2), over_y = static_cast<int>((*list)[1] + (*list)[3] / 2);
    keyboard->move(over_x, over_y);
    const auto before = settled_screenshot(*window);
    const auto coins = square_on_screen(v, by_coins, 101, 103);
    keyboard->move(coins.first, coins.second);
    keyboard->press(1, true);
    for (int step = 1; step <= 8; ++step) {
        keyboard->move(coins.first + (over_x - coins.first) * step / 8, coins.second + (over_y - coins.second) * step / 8);
    }
    EXPECT_TRUE(wait_changed(*window, before, over_x, over_y, 10)) << "the ghost is not over the shop\n" << failure_log();
    save_screenshot(*window, "paint_ghost_over_shop.png");
    keyboard->press(1, false);
    keyboard->tap(XK_Escape);

    // 2. Ctrl+G: the character list over the world; the bars' band still shows the bars, not the map's grass.
    const std::size_t lists = log_count("to=CharSelect");
    keyboard->chord(XK_Control_L, XK_g);
    ASSERT_TRUE(wait_log_count("to=CharSelect", lists)) << failure_log();
    const auto cell = logged_part(client_log(), "action bars: shown", "first_cell");
    ASSERT_TRUE(cell) << failure_log();
    keyboard->move(5, 5);
    const auto shot = settled_screenshot(*window);
    int grass = 0;
    for (int dx = 0; dx < static_cast<int>((*cell)[2]); dx += 2) {
        for (int dy = 0; dy < static_cast<int>((*cell)[3]); dy += 2) {
            grass += grass_like(rgb_at(shot, static_cast<int>((*cell)[0]) + dx, static_cast<int>((*cell)[1]) + dy));
        }
    }
    EXPECT_EQ(grass, 0) << "the map's grass shows where the first bar cell stands\n" << failure_log();
    save_screenshot(*window, "paint_char_list_over_world.png");
}

}  // namespace
}  // namespace vandel::testing
