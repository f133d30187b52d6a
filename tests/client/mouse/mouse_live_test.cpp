// The mouse in the real client against the small world, with pointer events through the X server: a left
// click walks to a square, a right click opens the chest beside the player, Ctrl+click opens the context
// menu over the chest and a click on its "Look" row looks at it. The server checks each command's bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "client/support/live_client.hpp"
#include "graphics/image.hpp"
#include "testserver/small_world.hpp"

#include <X11/keysym.h>

namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;
using vandel::testing::wait_for;
using vandel::testing::rgb_at;

class MouseLive : public vandel::testing::LiveClient {
protected:
    // The share of sampled pixels of the box (x0, y0)-(x1, y1) that differ between two screenshots.
    static double changed_share(const kemu::graphics::RgbaImage& a, const kemu::graphics::RgbaImage& b, int x0, int y0,
                                int x1, int y1) {
        int changed = 0, samples = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 3, ++samples) changed += rgb_at(a, x, y) == rgb_at(b, x, y) ? 0 : 1;
        }
        return samples == 0 ? 0.0 : static_cast<double>(changed) / samples;
    }
    std::optional<std::tuple<unsigned, unsigned, unsigned>> logged_position() {
        const std::string log = client_log();
        const std::string tag = "world: player position ";
        const auto at = log.rfind(tag);
        if (at == std::string::npos) return std::nullopt;
        unsigned x = 0, y = 0, z = 0;
        if (std::sscanf(log.c_str() + at + tag.size(), "x=%u y=%u z=%u", &x, &y, &z) != 3) return std::nullopt;
        return std::tuple{x, y, z};
    }
};

TEST_F(MouseLive, ClickWalksRightClickOpensTheChestAndTheMenuLooksAtIt) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << client_log();
    const MapView v = *steady;

    // 1. A left click on the square inside the house door's way: one auto-walk there, and the client's
    //    own world shows the player where the server put it.
    constexpr kemu::testserver::mapwire::WirePosition goal{95, 99, 7};
    const auto [gx, gy] = square_on_screen(v, SmallWorld::start, goal.x, goal.y);
    keyboard->click(gx, gy);
    ASSERT_TRUE(wait_for([&] { return !sent(0x64).empty(); }, 10s)) << client_log();
    const auto walk = sent(0x64).front();
    ASSERT_GE(walk.size(), 3u);
    EXPECT_EQ(walk[1] + 2u, walk.size());
    ASSERT_TRUE(wait_for([&] { return logged_position() == std::tuple{95u, 99u, 7u}; }, 15s)) << client_log();
    std::this_thread::sleep_for(600ms);  // the last glide ends

    // 2. A right click on the chest beside the player opens it: use_item at the chest, its stack
    //    position 1 above the floor, into container 0.
    const auto [cx, cy] = square_on_screen(v, goal, SmallWorld::chest.x, SmallWorld::chest.y);
    keyboard->click(cx, cy, 3);
    ASSERT_TRUE(wait_for([&] { return !sent(0x82).empty(); }, 10s)) << client_log();
    const kemu::testserver::Bytes use{0x82, 94, 0, 98, 0, 7, 0x2E, 0x0B, 1, 0};
    EXPECT_EQ(sent(0x82).front(), use);

    // 3. Ctrl+click on the chest: the context menu opens beside the pointer.
    const auto before = screenshot(*window);
    keyboard->key(XK_Control_L, true);
    keyboard->click(cx, cy);
    keyboard->key(XK_Control_L, false);
    std::this_thread::sleep_for(600ms);
    const auto shot = screenshot(*window);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "mouse_context_menu.png", shot).has_value());
    // The menu's rows lie below and right of the point: what showed there before is covered.
    EXPECT_GT(changed_share(before, shot, cx + 4, cy + 4, cx + 50, cy + 40), 0.5) << "no menu under the point";
    EXPECT_EQ(sent(0x8C).size(), 0u);

    // 4. A click on its first row, "Look": the look at the chest's square and stack position.
    keyboard->click(cx + 20, cy + 8);
    ASSERT_TRUE(wait_for([&] { return !sent(0x8C).empty(); }, 10s)) << client_log();
    const kemu::testserver::Bytes look{0x8C, 94, 0, 98, 0, 7, 0, 0, 1};
    EXPECT_EQ(sent(0x8C).front(), look);
    std::this_thread::sleep_for(300ms);
    const auto closed = screenshot(*window);
    EXPECT_EQ(rgb_at(closed, cx + 20, cy + 20), rgb_at(before, cx + 20, cy + 20)) << "the menu stayed open";

    // 5. The twelve coins on the meadow dragged one square west with Ctrl held: all of them move.
    const auto [fx, fy] = square_on_screen(v, goal, 101, 103);
    const auto [tx, ty] = square_on_screen(v, goal, 100, 103);
    keyboard->key(XK_Control_L, true);
    keyboard->drag(fx, fy, tx, ty);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(wait_for([&] { return !sent(0x78).empty(); }, 10s)) << client_log();
    const kemu::testserver::Bytes move{0x78, 101, 0, 103, 0, 7, 0x54, 0x08, 1, 100, 0, 103, 0, 7, 12};
    EXPECT_EQ(sent(0x78).front(), move);
    EXPECT_TRUE(sent(0x64).size() == 1u) << "the drag walked";

    // 6. A right click on the rune starts the crosshair at the pointer; a click on the NPC uses it on her.
    const auto [rx, ry] = square_on_screen(v, goal, SmallWorld::rune.x, SmallWorld::rune.y);
    const auto bare = screenshot(*window);
    keyboard->click(rx, ry, 3);
    std::this_thread::sleep_for(600ms);
    const auto aiming = screenshot(*window);
    EXPECT_TRUE(kemu::graphics::write_png(binary_dir / "mouse_crosshair.png", aiming).has_value());
    EXPECT_GT(changed_share(bare, aiming, rx + 14, ry + 14, rx + 60, ry + 36), 0.5) << "no hint beside the pointer";
    EXPECT_TRUE(sent(0x82).size() == 1u) << "the rune was used without a target";
    const auto [nx, ny] = square_on_screen(v, goal, 96, 99);
    keyboard->click(nx, ny);
    ASSERT_TRUE(wait_for([&] { return !sent(0x84).empty(); }, 10s)) << client_log();
    const kemu::testserver::Bytes on_npc{0x84, 97, 0, 100, 0, 7, 0x51, 0x0C, 1, 0x01, 0, 0, 0x40};
    EXPECT_EQ(sent(0x84).front(), on_npc);
}

}  // namespace
