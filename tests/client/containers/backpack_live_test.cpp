// The backpack the player wears, in the real client against the small world: a right click on its equipment slot
// opens its window with what it holds (a bag, bread and a shovel); a right click on the bag opens the bag in the
// same window; the window's close button closes it and the world is told. Screens: backpack_open.png,
// backpack_bag_open.png, backpack_closed.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "assetgen/ids.hpp"
#include "support/live_client.hpp"
#include "support/logged_parts.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::Bytes;
namespace ids = kemu::assetgen::ids;

class BackpackLive : public LiveClient {
protected:
    // The last container window the client showed ("containers: window shown id= x= y= w= h= cell0= cell4="): its
    // frame and the middles of its first and fifth cells; none before the `shown_before`th one.
    struct Shown {
        float x = 0, y = 0, w = 0, h = 0;
        std::pair<int, int> cell0, cell4;
    };
    std::optional<Shown> shown(std::size_t shown_before = 0) {
        const std::string log = client_log();
        const std::string tag = "containers: window shown ";
        const auto at = log.rfind(tag);
        if (at == std::string::npos || log_count(tag) <= shown_before) return std::nullopt;
        Shown s;
        float c0x = 0, c0y = 0, c4x = 0, c4y = 0;
        if (std::sscanf(log.c_str() + log.find(" x=", at), " x=%f y=%f w=%f h=%f cell0=%f,%f cell4=%f,%f", &s.x, &s.y,
                        &s.w, &s.h, &c0x, &c0y, &c4x, &c4y) != 8) {
            return std::nullopt;
        }
        s.cell0 = {static_cast<int>(c0x), static_cast<int>(c0y)};
        s.cell4 = {static_cast<int>(c4x), static_cast<int>(c4y)};
        return s;
    }
    // Pixels that differ between the squares of side 24 around a point of one shot and a point of another: an item
    // against an empty cell, or against another item.
    static int differing(const kemu::graphics::RgbaImage& a, std::pair<int, int> at_a, const kemu::graphics::RgbaImage& b,
                         std::pair<int, int> at_b) {
        int n = 0;
        for (int dy = -12; dy < 12; ++dy) {
            for (int dx = -12; dx < 12; ++dx) {
                n += near(rgb_at(a, at_a.first + dx, at_a.second + dy), rgb_at(b, at_b.first + dx, at_b.second + dy), 8) ? 0 : 1;
            }
        }
        return n;
    }
    bool world_sent(std::uint8_t opcode) {
        const auto frames = server->live_frames_sent();
        return std::ranges::any_of(frames, [&](const auto& f) { return f.first == opcode; });
    }
};

TEST_F(BackpackLive, TheWornBackpackOpensItsBagOpensInItsWindowAndItCloses) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    ASSERT_TRUE(panels_placed({7})) << failure_log();
    const auto frame = equipment_frame(client_log());
    ASSERT_TRUE(frame) << failure_log();

    // 1. The back slot, right-clicked: used, to open in the first free window, 0.
    const auto [bx, by] = back_slot_at(*frame);
    keyboard->click(bx, by, 3);
    ASSERT_TRUE(wait_for([&] { return !sent(0x82).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x82).front(), (Bytes{0x82, 0xFF, 0xFF, 3, 0, 0, ids::backpack & 0xFF, ids::backpack >> 8, 0, 0}));
    std::optional<Shown> open;
    ASSERT_TRUE(wait_for([&] { return (open = shown()).has_value(); }, 10s)) << failure_log();
    const auto with_backpack = settled_screenshot(*window);
    save_screenshot(*window, "backpack_open.png");
    // Its first cell holds the bag; the fifth, past its three things, is empty.
    EXPECT_GT(differing(with_backpack, open->cell0, with_backpack, open->cell4), 40) << "the first cell looks empty";

    // 2. The bag, right-clicked in it, opens in the same window.
    const std::size_t shown_before = log_count("containers: window shown ");
    keyboard->click(open->cell0.first, open->cell0.second, 3);
    ASSERT_TRUE(wait_for([&] { return sent(0x82).size() == 2; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x82).back(), (Bytes{0x82, 0xFF, 0xFF, 0x40, 0, 0, ids::bag & 0xFF, ids::bag >> 8, 0, 0}));
    std::optional<Shown> bag;
    ASSERT_TRUE(wait_for([&] { return (bag = shown(shown_before)).has_value(); }, 10s)) << failure_log();
    const auto with_bag = settled_screenshot(*window);
    save_screenshot(*window, "backpack_bag_open.png");
    EXPECT_GT(differing(with_bag, bag->cell0, with_bag, bag->cell4), 40) << "the bag's first cell looks empty";
    EXPECT_GT(differing(with_bag, bag->cell0, with_backpack, open->cell0), 40) << "the first cell still shows the bag";

    // 3. Its close button: the world is told and answers; the window leaves the screen.
    keyboard->click(static_cast<int>(bag->x + bag->w - 9), static_cast<int>(bag->y + 8));
    ASSERT_TRUE(wait_for([&] { return !sent(0x87).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x87).front(), (Bytes{0x87, 0}));
    EXPECT_TRUE(wait_for([&] { return world_sent(0x6F); }, 10s)) << failure_log();
    EXPECT_TRUE(wait_changed(*window, with_bag, bag->cell0.first, bag->cell0.second, 12)) << "the window stayed\n"
                                                                                            << failure_log();
    save_settled_screenshot(*window, "backpack_closed.png");
}

}  // namespace
}  // namespace vandel::testing
