// Drops on the action bars in the real client against the small world, as the player drags: out of the chest an
// apple, which no hotkey uses, is carried onto the first cell and refused with a reason on the status line; the
// short sword carried there becomes the cell's item; with the bars locked by the bar's own button, that cell
// carried onto the next one stays where it is and the status line says why. Screens: action_bar_item_refused.png,
// action_bar_item_dropped.png and action_bar_locked_drag.png.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing::live_action_bar_drops {
namespace {

using namespace std::chrono_literals;
using kemu::testserver::SmallWorld;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    int cx() const { return static_cast<int>(x + w / 2); }
    int cy() const { return static_cast<int>(y + h / 2); }
};

// The rectangle after `field` on the last log line holding `line`.
std::optional<Box> last_logged(const std::string& log, std::string_view line, std::string_view field) {
    const auto at = log.rfind(line);
    if (at == std::string::npos) return std::nullopt;
    const auto f = log.find(field, at);
    if (f == std::string::npos || f > log.find('\n', at)) return std::nullopt;
    Box b;
    if (std::sscanf(log.c_str() + f + field.size(), "%f,%f,%f,%f", &b.x, &b.y, &b.w, &b.h) != 4) return std::nullopt;
    return b;
}

// A point the client logged for the container window it last showed ("cell0", "cell4").
std::optional<std::pair<int, int>> logged_cell(const std::string& log, std::string_view name) {
    const auto at = log.rfind("containers: window shown ");
    if (at == std::string::npos) return std::nullopt;
    const auto field = log.find(std::string(name) + "=", at);
    float x = 0, y = 0;
    if (field == std::string::npos || std::sscanf(log.c_str() + field + name.size() + 1, "%f,%f", &x, &y) != 2 || x < 0) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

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
    //    backpack, 34 px apart.
    constexpr kemu::testserver::mapwire::WirePosition goal{95, 99, 7};
    const auto [gx, gy] = square_on_screen(v, SmallWorld::start, goal.x, goal.y);
    keyboard->click(gx, gy);
    ASSERT_TRUE(wait_for([&] { return client_log().find("x=95 y=99 z=7") != std::string::npos; }, 15s)) << failure_log();
    const auto [cx, cy] = square_on_screen(v, goal, SmallWorld::chest.x, SmallWorld::chest.y);
    ASSERT_TRUE(wait_for([&] {
        settled_screenshot(*window);
        keyboard->click(cx, cy, 3);
        return wait_for([&] { return !sent(0x82).empty(); }, 8s);
    }, 40s)) << failure_log();
    std::optional<std::pair<int, int>> first, fifth;
    ASSERT_TRUE(wait_for([&] {
        const auto log = client_log();
        return (first = logged_cell(log, "cell0")) && (fifth = logged_cell(log, "cell4"));
    }, 10s)) << failure_log();
    const int step = (fifth->first - first->first) / 4;
    const std::pair<int, int> sword{first->first + step, first->second}, apples{first->first + 2 * step, first->second};
    std::optional<Box> cell;
    ASSERT_TRUE(wait_for([&] { return (cell = last_logged(client_log(), "action bars: shown", "first_cell=")).has_value(); }, 20s))
        << failure_log();
    settled_screenshot(*window);

    // 2. The apples onto the first cell: refused, and the status line says why.
    const std::string refused = "action bars: drop refused item=2150 why=This item cannot be assigned to an action bar.";
    auto before = settled_screenshot(*window);
    keyboard->drag(apples.first, apples.second, cell->cx(), cell->cy());
    ASSERT_TRUE(wait_log_count(refused, 0, 15s)) << failure_log();
    ASSERT_TRUE(wait_changed(*window, before, v.centre_x, line_y, 8)) << "no reason on the status line\n" << failure_log();
    save_screenshot(*window, "action_bar_item_refused.png");
    EXPECT_EQ(bar_text().find("\n0|item"), std::string::npos) << bar_text();

    // 3. The short sword onto the same cell: the cell uses it from now on, and its file says so.
    keyboard->drag(sword.first, sword.second, cell->cx(), cell->cy());
    ASSERT_TRUE(wait_for([&] { return bar_text().find("\n0|item|F1|2900:1\n") != std::string::npos; }, 15s)) << bar_text()
                                                                                                           << failure_log();
    save_settled_screenshot(*window, "action_bar_item_dropped.png");

    // 4. The bar's lock button locks the bars (they are built again); the sword's cell carried onto the next
    //    one stays, and the status line says why.
    const auto lock = last_logged(client_log(), "action bars: shown", "lock=");
    ASSERT_TRUE(lock && lock->w > 0) << failure_log();
    const std::size_t shown = log_count("action bars: shown");
    keyboard->click(lock->cx(), lock->cy());
    ASSERT_TRUE(wait_log_count("action bars: shown", shown, 15s)) << failure_log();
    ASSERT_TRUE(wait_on_screen("action bars: shown")) << failure_log();
    const std::size_t notices = log_count("action bars: locked, nothing changed");
    before = settled_screenshot(*window);
    keyboard->drag(cell->cx(), cell->cy(), static_cast<int>(cell->x + cell->w * 1.5f), cell->cy());
    ASSERT_TRUE(wait_log_count("action bars: locked, nothing changed", notices, 15s)) << failure_log();
    ASSERT_TRUE(wait_changed(*window, before, v.centre_x, line_y, 8)) << "no reason on the status line\n" << failure_log();
    save_screenshot(*window, "action_bar_locked_drag.png");
    EXPECT_NE(bar_text().find("\n0|item|F1|2900:1\n"), std::string::npos) << bar_text();
    EXPECT_EQ(bar_text().find("\n1|item"), std::string::npos) << bar_text();
}

}  // namespace
}  // namespace vandel::testing::live_action_bar_drops
