// The small world kept in a file, with the real client: the player opens the backpack worn, drags the bag out of it
// onto the grass south of the start, logs out; the server is stopped and started again from its file on the same
// port; logged in again, the player finds the bag on that square, with its rubies, and no longer in the backpack.
// Screens: restart_bag_dropped.png, restart_bag_found.png.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "assetgen/ids.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using kemu::testserver::WorldKeep;
namespace ids = kemu::assetgen::ids;

class WorldRestartLive : public LiveClient {
protected:
    // The middle of the first cell of the container window the client last showed.
    std::optional<std::pair<int, int>> first_cell() {
        const std::string log = client_log();
        const auto at = log.rfind("containers: window shown ");
        float x = 0, y = 0;
        if (at == std::string::npos || std::sscanf(log.c_str() + log.find(" cell0=", at), " cell0=%f,%f", &x, &y) != 2) {
            return std::nullopt;
        }
        return std::pair{static_cast<int>(x), static_cast<int>(y)};
    }
    // What the keep holds on the square south of the start: its items' ids and, for a container, its first item's.
    static std::vector<std::pair<std::uint16_t, std::uint16_t>> south_of_start(WorldKeep& keep) {
        const std::scoped_lock lock(keep.mutex);
        std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
        const auto& squares = keep.belongings.at("Aldric").squares;
        const auto it = squares.find({SmallWorld::start.x, SmallWorld::start.y + 1, SmallWorld::start.z});
        if (it == squares.end()) return out;
        for (const auto& item : it->second) {
            out.emplace_back(item.id, item.contents && !item.contents->items.empty() ? item.contents->items.front().id : 0);
        }
        return out;
    }
};

TEST_F(WorldRestartLive, TheGoodsAreWhereThePlayerLeftThemAfterTheServerIsStartedAgain) {
    const auto file = root / "world.json";
    auto keep = std::make_shared<WorldKeep>(file);
    enter_small_world(small_world_script(keep));
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto south = square_on_screen(v, SmallWorld::start, SmallWorld::start.x, SmallWorld::start.y + 1);
    keyboard->move(100, 600);
    ASSERT_EQ(not_grass(settled_screenshot(*window), south, v.tile), 0) << "the square south of the start is not bare";

    // 1. The backpack opened from its slot; its bag dragged onto the square south of the player.
    const auto frame = equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();
    const auto [bx, by] = back_slot_at(*frame);
    keyboard->click(bx, by, 3);
    std::optional<std::pair<int, int>> cell;
    ASSERT_TRUE(wait_for([&] { return (cell = first_cell()).has_value(); }, 10s)) << failure_log();
    settled_screenshot(*window);
    keyboard->drag(cell->first, cell->second, south.first, south.second);
    ASSERT_TRUE(wait_for([&] { return !sent(0x78).empty(); }, 10s)) << failure_log();
    keyboard->move(100, 600);
    ASSERT_TRUE(wait_for([&] { return not_grass(screenshot(*window), south, v.tile) > 20; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "restart_bag_dropped.png");
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> dropped{{ids::grass, 0}, {ids::bag, ids::ruby}};
    EXPECT_EQ(south_of_start(*keep), dropped);
    ASSERT_NO_FATAL_FAILURE(log_out_and_close());

    // 2. The server stopped, and started again on its port from what its file holds.
    const std::uint16_t port = server->port();
    server.reset();
    keep.reset();
    keep = std::make_shared<WorldKeep>(file);
    EXPECT_EQ(south_of_start(*keep), dropped) << "the file did not keep the bag";
    server = std::make_unique<kemu::testserver::TestServer>(small_world_script(keep), port);

    // 3. Back in the world: the bag lies where it was dropped, and the backpack holds the bread first.
    start_and_enter();
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    keyboard->move(100, 600);
    EXPECT_TRUE(wait_for([&] { return not_grass(screenshot(*window), south, v.tile) > 20; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "restart_bag_found.png");
    const std::scoped_lock lock(keep->mutex);
    const auto& worn = keep->belongings.at("Aldric").worn;
    ASSERT_TRUE(worn[2] && worn[2]->contents && !worn[2]->contents->items.empty());
    EXPECT_EQ(worn[2]->contents->items.front().id, ids::bread);
}

}  // namespace
}  // namespace vandel::testing
