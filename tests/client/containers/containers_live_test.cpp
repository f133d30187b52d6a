// The real client in the small world: the player walks to the chest and opens it with a right click, its
// window is docked and drawn, and a stack dragged out of it onto the map asks for the amount: "10" and Enter
// move ten coins. The server checks each command's bytes.

#include <gtest/gtest.h>

#include <cstdio>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using vandel::testing::wait_for;

class ContainersLive : public vandel::testing::LiveClient {
protected:
    // A point the client logged for the container window it last showed ("cell0", "cell4", "next").
    std::optional<std::pair<int, int>> logged_point(std::string_view name, std::size_t shown_before = 0) {
        const std::string log = client_log();
        const std::string tag = "containers: window shown ";
        const auto at = log.rfind(tag);
        if (at == std::string::npos || shown_count(log) <= shown_before) return std::nullopt;
        const auto field = log.find(std::string(name) + "=", at);
        float x = 0, y = 0;
        if (field == std::string::npos || std::sscanf(log.c_str() + field + name.size() + 1, "%f,%f", &x, &y) != 2 || x < 0) {
            return std::nullopt;
        }
        return std::pair{static_cast<int>(x), static_cast<int>(y)};
    }
    static std::size_t shown_count(const std::string& log) {
        std::size_t n = 0;
        for (auto at = log.find("containers: window shown "); at != std::string::npos; at = log.find("containers: window shown ", at + 1)) ++n;
        return n;
    }
};

TEST_F(ContainersLive, TheChestOpensInADockedWindowAndHalfAStackMovesThroughTheAmountDialog) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << client_log();
    const MapView v = *steady;

    // 1. Walk beside the chest, then open it with a right click.
    constexpr kemu::testserver::mapwire::WirePosition goal{95, 99, 7};
    const auto [gx, gy] = square_on_screen(v, SmallWorld::start, goal.x, goal.y);
    keyboard->click(gx, gy);
    ASSERT_TRUE(wait_for([&] { return client_log().find("x=95 y=99 z=7") != std::string::npos; }, 15s)) << client_log();
    // Clicked once the last step's glide has brought the chest to its place beside the player, until the use
    // goes out.
    const auto [cx, cy] = square_on_screen(v, goal, SmallWorld::chest.x, SmallWorld::chest.y);
    ASSERT_TRUE(wait_for([&] {
        settled_screenshot(*window);
        keyboard->click(cx, cy, 3);
        return wait_for([&] { return !sent(0x82).empty(); }, 3s);
    }, 20s)) << client_log();

    // 2. Its window is docked and drawn: the first cell holds the 37 coins, the fifth a backpack.
    std::optional<std::pair<int, int>> cell, bag;
    ASSERT_TRUE(wait_for([&] { return (cell = logged_point("cell0")) && (bag = logged_point("cell4")); }, 10s))
        << client_log();
    save_settled_screenshot(*window, "containers_chest_open.png");

    // 3. The coins dragged onto the square south of the player: the amount dialog asks; 10 and Enter.
    const auto [tx, ty] = square_on_screen(v, goal, goal.x, goal.y + 1);
    keyboard->drag(cell->first, cell->second, tx, ty);
    ASSERT_TRUE(wait_for([&] { return !vandel::testing::shown_windows(client_log(), "move").empty(); }, 10s)) << client_log();
    save_settled_screenshot(*window, "containers_move_dialog.png");
    EXPECT_TRUE(sent(0x78).empty()) << "moved without asking";
    keyboard->type("10");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return !sent(0x78).empty(); }, 10s)) << client_log();
    // 0x78, from (0xFFFF, 0x40, slot 0), the coin's id, stack 0, to the square, 10 of them.
    const auto move = sent(0x78).front();
    ASSERT_EQ(move.size(), 15u);
    EXPECT_EQ((std::vector<std::uint8_t>{move[1], move[2], move[3], move[4], move[5]}),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0x40, 0x00, 0x00}));
    EXPECT_EQ(move[8], 0);
    EXPECT_EQ((std::vector<std::uint8_t>{move[9], move[10], move[11], move[12], move[13]}),
              (std::vector<std::uint8_t>{goal.x, 0, goal.y + 1, 0, 7}));
    EXPECT_EQ(move[14], 10);

    // 4. The backpack opens in the chest's window (a container inside keeps its window's id) and shows its
    //    first page of three; the next arrow asks for the second page.
    const std::size_t shown = shown_count(client_log());
    keyboard->click(bag->first, bag->second, 3);
    std::optional<std::pair<int, int>> next;
    ASSERT_TRUE(wait_for([&] { return (next = logged_point("next", shown)).has_value(); }, 10s)) << client_log();
    const auto uses = sent(0x82);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[1], (kemu::testserver::Bytes{0x82, 0xFF, 0xFF, 0x40, 0x00, 4, 0x26, 0x0B, 0, 0}));
    save_settled_screenshot(*window, "containers_backpack_page1.png");
    const std::size_t page1 = shown_count(client_log());
    keyboard->click(next->first, next->second);
    ASSERT_TRUE(wait_for([&] { return !sent(0xCC).empty(); }, 10s)) << client_log();
    EXPECT_EQ(sent(0xCC).front(), (kemu::testserver::Bytes{0xCC, 0, 8, 0}));
    // The second page arrives and the window is built again with it.
    EXPECT_TRUE(wait_for([&] { return shown_count(client_log()) > page1; }, 10s)) << client_log();
    save_settled_screenshot(*window, "containers_backpack_page2.png");
}

}  // namespace
