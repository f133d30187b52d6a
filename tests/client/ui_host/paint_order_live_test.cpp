// What is drawn over what in the real client against the small world, at each interface text size on the smallest
// window (984 x 648): the ghost of the backpack dragged from its equipment slot lies over the merchant's window it
// is carried across (the pixels under the pointer change as it arrives), and the character list opened over the live session
// (Ctrl+G) keeps the action bars painted in their band, where no grass of the map shows, while the bestiary
// tracker closes with the dock's other panels. Screens: paint_ghost_over_shop_<100|125|150>.png,
// paint_char_list_over_world_<100|125|150>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"
#include "client/support/logged_parts.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::RgbaImage;

class PaintOrderLive : public LiveClient, public ::testing::WithParamInterface<int> {
protected:
    bool logged(const std::string& text) { return client_log().find(text) != std::string::npos; }
    std::string shot_name(const std::string& what) const {
        return "paint_" + what + "_" + std::to_string(100 + 25 * GetParam()) + ".png";
    }
};

TEST_P(PaintOrderLive, TheGhostLiesOverTheShopAndTheCharacterListKeepsTheBars) {
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=" + std::to_string(GetParam()) + "\npanel_bestiary_tracker=1\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    // The player starts near enough to Marla for her shop.
    ASSERT_TRUE(steady_map_view()) << "no map on screen\n" << failure_log();
    keyboard->tap(XK_Return);
    keyboard->type("trade");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return logged("shop: shown"); }, 10s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("shop: shown")) << failure_log();
    const auto list = logged_part(client_log(), "shop: shown", "list");
    ASSERT_TRUE(list) << failure_log();

    // 1. The pointer resting over the shop's list, then the backpack carried there: the ghost shows over the
    //    window.
    const int over_x = static_cast<int>((*list)[0] + (*list)[2] / 2), over_y = static_cast<int>((*list)[1] + (*list)[3] / 2);
    // The backpack the player wears, picked up from its equipment slot beside the shop: its picture there, the
    // 32 px square around the slot's middle, is what the ghost shows up and left of the pointer.
    const auto equipment = equipment_frame(client_log());
    ASSERT_TRUE(equipment) << failure_log();
    const auto from = back_slot_at(*equipment);
    keyboard->move(over_x, over_y);
    const auto slot = settled_screenshot(*window);
    const auto under = slot;
    // How much of the backpack's picture (its pixels unlike the slot's dark ground) stands at the ghost's place.
    const auto ghost_match = [&](const RgbaImage& shot) {
        int best = 0, drawn = 0;
        for (int oy = -2; oy <= 2; ++oy) {
            for (int ox = -2; ox <= 2; ++ox) {
                int same = 0;
                drawn = 0;
                for (int y = 0; y < 32; ++y) {
                    for (int x = 0; x < 32; ++x) {
                        const Rgb picture = rgb_at(slot, from.first - 16 + x, from.second - 16 + y);
                        if (picture.r + picture.g + picture.b < 120) continue;
                        ++drawn;
                        same += near(rgb_at(shot, over_x - 16 + x + ox, over_y - 16 + y + oy), picture, 24) ? 1 : 0;
                    }
                }
                best = std::max(best, same);
            }
        }
        return drawn == 0 ? 0.0 : static_cast<double>(best) / drawn;
    };
    ASSERT_LT(ghost_match(under), 0.5) << "the shop already shows the backpack's picture there";
    keyboard->move(from.first, from.second);
    keyboard->press(1, true);
    for (int step = 1; step <= 8; ++step) {
        keyboard->move(from.first + (over_x - from.first) * step / 8, from.second + (over_y - from.second) * step / 8);
    }
    EXPECT_TRUE(wait_for([&] { return ghost_match(screenshot(*window)) > 0.8; }, 10s))
        << "the ghost is not over the shop\n" << failure_log();
    save_screenshot(*window, shot_name("ghost_over_shop"));
    keyboard->press(1, false);
    keyboard->tap(XK_Escape);

    // 2. Ctrl+G: the character list over the world; the bars' band still shows the bars, not the map's grass, and
    //    the bestiary tracker has gone with the other panels.
    ASSERT_TRUE(wait_for([&] { return logged("bestiary: tracker shown"); }, 10s)) << failure_log();
    const auto tracker = logged_box(client_log(), "bestiary: tracker shown", "frame");
    ASSERT_TRUE(tracker) << failure_log();
    keyboard->move(5, 5);
    const auto in_game = settled_screenshot(*window);
    const std::size_t lists = log_count("to=CharSelect");
    keyboard->chord(XK_Control_L, XK_g);
    ASSERT_TRUE(wait_log_count("to=CharSelect", lists)) << failure_log();
    ASSERT_TRUE(wait_on_screen("kemu-ui: root on screen root=charlist")) << failure_log();
    const auto cell = logged_part(client_log(), "action bars: shown", "first_cell");
    ASSERT_TRUE(cell) << failure_log();
    const auto listed = settled_screenshot(*window);
    save_screenshot(*window, shot_name("char_list_over_world"));
    int grass = 0;
    for (int dx = 0; dx < static_cast<int>((*cell)[2]); dx += 2) {
        for (int dy = 0; dy < static_cast<int>((*cell)[3]); dy += 2) {
            grass += grass_like(rgb_at(listed, static_cast<int>((*cell)[0]) + dx, static_cast<int>((*cell)[1]) + dy));
        }
    }
    EXPECT_EQ(grass, 0) << "the map's grass shows where the first bar cell stands\n" << failure_log();
    // The tracker's title strip as it stood in the game is not painted any more.
    int kept = 0, seen = 0;
    for (int x = tracker->x + 4; x < tracker->x + tracker->w - 4; x += 2) {
        for (int y = tracker->y + 2; y < tracker->y + 18; y += 2) {
            ++seen;
            kept += rgb_at(listed, x, y) == rgb_at(in_game, x, y) ? 1 : 0;
        }
    }
    EXPECT_LT(kept, seen / 2) << "the bestiary tracker stayed over the live session\n" << failure_log();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaintOrderLive, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& p) { return std::to_string(100 + 25 * p.param); });

}  // namespace
}  // namespace vandel::testing
