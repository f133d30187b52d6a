// The real client in the small world: a click on the stairs walks onto them and down into the cave, and a click
// across the cave, with the ladder in the straight way, walks round the ladder and leaves the player on the cave
// floor at the square clicked. The last frame is kept as e2e_cave_walk.png in the build directory.

#include <gtest/gtest.h>

#include <chrono>
#include <tuple>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using WalkFloorsLive = LiveClient;

TEST_F(WalkFloorsLive, AClickAcrossTheCaveWalksRoundTheLadder) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;

    // 1. A square beside the stairs (they are out of view from the start), then the stairs: the walk ends on
    //    them, and they lead down.
    constexpr kemu::testserver::mapwire::WirePosition beside{103, 101, 7};
    const auto [bx, by] = square_on_screen(v, SmallWorld::start, beside.x, beside.y);
    keyboard->click(bx, by);
    ASSERT_TRUE(wait_for([&] { return logged_position() == std::tuple{103u, 101u, 7u}; }, 20s)) << failure_log();
    settled_screenshot(*window);  // the last glide ends
    const auto [sx, sy] = square_on_screen(v, beside, SmallWorld::stairs.x, SmallWorld::stairs.y);
    keyboard->click(sx, sy);
    ASSERT_TRUE(wait_for([&] { return logged_position() == std::tuple{104u, 100u, 8u}; }, 20s)) << failure_log();
    settled_screenshot(*window);

    // 2. Six squares east, the ladder two squares on the way: the walk ends on the cave floor at the square
    //    clicked, or where a floor change took the player.
    constexpr kemu::testserver::mapwire::WirePosition below{104, 100, 8};
    const auto [tx, ty] = square_on_screen(v, below, 110, 100);
    keyboard->click(tx, ty);
    EXPECT_TRUE(wait_for([&] {
        const auto at = logged_position();
        return at && (at == std::tuple{110u, 100u, 8u} || std::get<2>(*at) != 8u);
    }, 20s)) << failure_log();
    EXPECT_EQ(logged_position(), (std::tuple{110u, 100u, 8u})) << failure_log();
    save_settled_screenshot(*window, "e2e_cave_walk.png");
}

}  // namespace
}  // namespace vandel::testing
