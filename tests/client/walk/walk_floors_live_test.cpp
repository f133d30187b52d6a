// The real client in the small world: a click on the stairs walks onto them and down into the cave, and a click
// across the cave, with the ladder in the straight way, walks round the ladder and leaves the player on the cave
// floor at the square clicked. The last frame is kept as e2e_cave_walk.png in the build directory.

#include <gtest/gtest.h>

#include <tuple>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing {
namespace {

using kemu::testserver::SmallWorld;
using WalkFloorsLive = LiveClient;
using Logged = std::tuple<unsigned, unsigned, unsigned>;

TEST_F(WalkFloorsLive, AClickAcrossTheCaveWalksRoundTheLadder) {
    enter_small_world(small_world_script());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << "no map on screen\n" << failure_log();

    // 1. A square beside the stairs (they are out of view from the start), then the stairs: the walk ends on
    //    them, and they lead down.
    ASSERT_TRUE(walk_down_the_stairs(*view)) << failure_log();

    // 2. Six squares east, the ladder two squares on the way: the walk ends on the cave floor at the square
    //    clicked (waited for, or for a floor change that took the player away).
    EXPECT_TRUE(click_to_walk(*view, {104, 100, 8}, 110, 100,
                              [](const Logged& p) { return p == Logged{110, 100, 8} || std::get<2>(p) != 8; }))
        << failure_log();
    EXPECT_EQ(logged_position(), (Logged{110, 100, 8})) << failure_log();
    save_screenshot(*window, "e2e_cave_walk.png");
}

}  // namespace
}  // namespace vandel::testing
