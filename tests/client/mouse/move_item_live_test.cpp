// Moving an item in the real client against the small world: beside the twelve coins on the meadow, the player
// drags them with Ctrl held (all of them, no amount asked) onto the next square south; the coins leave their square
// and lie on the other one on screen, and the world holds them there. Screen: move_coins_dragged.png.

#include <gtest/gtest.h>

#include <memory>

#include "assetgen/ids.hpp"
#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::Bytes;
using kemu::testserver::SmallWorld;
namespace ids = kemu::assetgen::ids;

using MoveItemLive = LiveClient;

TEST_F(MoveItemLive, CoinsDraggedOntoAnotherSquareLieThereOnScreenAndInTheWorld) {
    const auto keep = std::make_shared<kemu::testserver::WorldKeep>();
    enter_small_world(small_world_script(keep));
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;
    constexpr kemu::testserver::mapwire::WirePosition by_coins{100, 103, 7};
    ASSERT_TRUE(click_to_walk(v, SmallWorld::start, by_coins.x, by_coins.y,
                              [](const auto& p) { return p == std::tuple{100u, 103u, 7u}; }))
        << failure_log();

    const auto from = square_on_screen(v, by_coins, 101, 103), to = square_on_screen(v, by_coins, 101, 104);
    keyboard->move(100, 600);
    const auto before = settled_screenshot(*window);
    ASSERT_GT(not_grass(before, from, v.tile), 20) << "no coins to drag";
    ASSERT_EQ(not_grass(before, to, v.tile), 0) << "the square south of the coins is not bare grass";

    keyboard->key(XK_Control_L, true);
    keyboard->drag(from.first, from.second, to.first, to.second);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(wait_for([&] { return !sent(0x78).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x78).front(), (Bytes{0x78, 101, 0, 103, 0, 7, ids::gold_coin & 0xFF, ids::gold_coin >> 8, 1, 101, 0,
                                         104, 0, 7, 12}));

    // On screen: the coins' square is bare grass, the other one holds them.
    keyboard->move(100, 600);
    EXPECT_TRUE(wait_for([&] {
        const auto now = screenshot(*window);
        return not_grass(now, from, v.tile) == 0 && not_grass(now, to, v.tile) > 20;
    }, 10s)) << failure_log();
    save_settled_screenshot(*window, "move_coins_dragged.png");

    // In the world: the same.
    const std::scoped_lock lock(keep->mutex);
    const auto& squares = keep->belongings.at("Aldric").squares;
    ASSERT_TRUE(squares.contains({101, 103, 7}) && squares.contains({101, 104, 7}));
    EXPECT_EQ(squares.at({101, 103, 7}).size(), 1u);
    ASSERT_EQ(squares.at({101, 104, 7}).size(), 2u);
    EXPECT_EQ(squares.at({101, 104, 7})[1].id, ids::gold_coin);
    EXPECT_EQ(squares.at({101, 104, 7})[1].count, 12);
}

}  // namespace
}  // namespace vandel::testing
