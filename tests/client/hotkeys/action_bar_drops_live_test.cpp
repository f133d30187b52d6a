// Drops on the action bars in the real client against the small world, as the player drags: out of the chest an
// apple, which no hotkey uses, is carried onto the first cell and refused with a reason on the status line; the
// short sword carried there becomes the cell's item; with the bars locked by the bar's own button, that cell
// carried onto the next one stays where it is and the status line says why. Screens: action_bar_item_refused.png,
// action_bar_item_dropped.png and action_bar_locked_drag.png.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/live_client.hpp"
#include "support/logged_parts.hpp"

namespace vandel::testing::live_action_bar_drops {
namespace {

using namespace std::chrono_literals;

using ActionBarDropsLive = LiveClient;

TEST_F(ActionBarDropsLive, ARefusedDropSaysWhyOnTheStatusLine) {
    enter_small_world(small_world_script());
    const auto steady = steady_map_view();
    ASSERT_TRUE(steady) << "no map on screen\n" << failure_log();
    const MapView v = *steady;
    ASSERT_TRUE(panels_placed({})) << failure_log();
    const auto bar_file = config / "actionbar" / "Velmora" / "Aldric.txt";
    const auto bar_text = [&] { return std::filesystem::exists(bar_file) ? read_file(bar_file) : std::string("<no file>"); };
    const int line_y = v.centre_y + v.tile * 11 / 2 - 14;

    // 1. Beside the chest, opened with a right click: its cells hold coins, the short sword, apples, a vial and a
    //    backpack, evenly apart.
    ASSERT_TRUE(open_chest(v));
    const auto first = container_point(client_log(), "cell0"), fifth = container_point(client_log(), "cell4");
    ASSERT_TRUE(first && fifth) << failure_log();
    const int step = (fifth->first - first->first) / 4;
    const std::pair<int, int> sword{first->first + step, first->second}, apples{first->first + 2 * step, first->second};
    std::optional<PartBox> cell;
    ASSERT_TRUE(wait_for([&] { return (cell = logged_box(client_log(), "action bars: shown", "first_cell")).has_value(); }, 20s))
        << failure_log();
    settled_screenshot(*window);

    // 2. The apples onto the first cell: refused, and the status line says why.
    const std::string refused = "action bars: drop refused item=2150 why=This item cannot be assigned to an action bar.";
    auto before = settled_screenshot(*window);
    keyboard->drag(apples.first, apples.second, cell->mid_x(), cell->mid_y());
    ASSERT_TRUE(wait_log_count(refused, 0, 15s)) << failure_log();
    ASSERT_TRUE(wait_changed(*window, before, v.centre_x, line_y, 8)) << "no reason on the status line\n" << failure_log();
    save_screenshot(*window, "action_bar_item_refused.png");
    EXPECT_EQ(bar_text().find("\n0|item"), std::string::npos) << bar_text();

    // 3. The short sword onto the same cell: the cell uses it from now on, and its file says so.
    keyboard->drag(sword.first, sword.second, cell->mid_x(), cell->mid_y());
    ASSERT_TRUE(wait_for([&] { return bar_text().find("\n0|item|F1|2900:1\n") != std::string::npos; }, 15s)) << bar_text()
                                                                                                           << failure_log();
    save_settled_screenshot(*window, "action_bar_item_dropped.png");

    // 4. The bar's lock button locks the bars (they are built again); the sword's cell carried onto the next
    //    one stays, and the status line says why.
    const auto lock = logged_box(client_log(), "action bars: shown", "lock");
    ASSERT_TRUE(lock && lock->w > 0) << failure_log();
    const std::size_t shown = log_count("action bars: shown");
    keyboard->click(lock->mid_x(), lock->mid_y());
    ASSERT_TRUE(wait_log_count("action bars: shown", shown, 15s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("action bars: shown")) << failure_log();
    const std::size_t notices = log_count("action bars: locked, nothing changed");
    before = settled_screenshot(*window);
    keyboard->drag(cell->mid_x(), cell->mid_y(), cell->x + cell->w * 3 / 2, cell->mid_y());
    ASSERT_TRUE(wait_log_count("action bars: locked, nothing changed", notices, 15s)) << failure_log();
    ASSERT_TRUE(wait_changed(*window, before, v.centre_x, line_y, 8)) << "no reason on the status line\n" << failure_log();
    save_screenshot(*window, "action_bar_locked_drag.png");
    EXPECT_NE(bar_text().find("\n0|item|F1|2900:1\n"), std::string::npos) << bar_text();
    EXPECT_EQ(bar_text().find("\n1|item"), std::string::npos) << bar_text();
}

}  // namespace
}  // namespace vandel::testing::live_action_bar_drops
