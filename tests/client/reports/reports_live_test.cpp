// The report composers in the real client against the small world: the NPC's greeting in the console offers
// "Report rule violation", whose composer sends the report on Enter; Ctrl+Z opens the bug report, which the
// Send button sends. The server receives both texts. Screens: report_rule_violation.png, report_bug.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <thread>

#include "graphics/hud_layout.hpp"
#include "graphics/image.hpp"
#include "support/live_client.hpp"
#include "support/dialog_driving.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using kemu::graphics::Rect;
using kemu::graphics::RgbaImage;

// The bounding box of the pixels that differ between two shots inside `area`.
std::optional<Rect> changed_box(const RgbaImage& a, const RgbaImage& b, const Rect& area) {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = std::max(0, static_cast<int>(area.y)); y < std::min(static_cast<int>(a.height), static_cast<int>(area.y + area.h)); ++y) {
        for (int x = std::max(0, static_cast<int>(area.x)); x < std::min(static_cast<int>(a.width), static_cast<int>(area.x + area.w)); ++x) {
            if (rgb_at(a, x, y) == rgb_at(b, x, y)) continue;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    return Rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
                static_cast<float>(bottom - top + 1)};
}

using ReportsLive = LiveClient;

TEST_F(ReportsLive, ARuleViolationReportFromTheConsoleAndABugReportFromCtrlZ) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << client_log();

    // 1. Ctrl+Z, a line of text, and the Send button.
    keyboard->chord(XK_Control_L, XK_z);
    std::this_thread::sleep_for(500ms);
    save_screenshot(*window, "report_bug_opened.png");
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "bug_report").size() == 1; }, 10s)) << client_log();
    keyboard->type("the door sticks");
    std::this_thread::sleep_for(400ms);
    save_screenshot(*window, "report_bug.png");
    const auto [sx, sy] = last_button(shown_windows(client_log(), "bug_report").back());
    keyboard->click(sx, sy);
    ASSERT_TRUE(wait_for([&] { return !sent(0xE6).empty(); }, 10s)) << client_log();
    EXPECT_EQ(sent(0xE6).front(), with_text({0xE6}, "the door sticks"));

    // 2. "hi" to the NPC; her answer is the console's last row.
    keyboard->tap(XK_Return);
    keyboard->type("hi");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("Mind the stairs") != std::string::npos || sent(0x96).size() == 1; }, 10s));
    std::this_thread::sleep_for(1s);
    const RgbaImage before = screenshot(*window);
    const auto layout = kemu::graphics::hud_layout_cols(1, 1, static_cast<float>(before.width),
                                                        static_cast<float>(before.height), 140);
    const Rect rows{layout.console.x + 6, layout.console.y + 38, layout.console.w - 12, layout.console.h - 68};
    const int line_x = static_cast<int>(rows.x + 40), line_y = static_cast<int>(rows.y + rows.h - 6);

    // 3. Its menu: Message to, Add to VIP, Ignore, then "Report rule violation".
    keyboard->click(line_x, line_y, 3);
    // The menu shows a frame or two later; a slow software device draws few frames a second.
    std::optional<Rect> menu;
    wait_for([&] {
        menu = changed_box(before, screenshot(*window),
                           {static_cast<float>(line_x) - 4, static_cast<float>(line_y) - 130, 254, 260});
        return menu.has_value();
    }, 10s);
    ASSERT_TRUE(menu) << "no menu";
    keyboard->click(static_cast<int>(menu->x + 20), static_cast<int>(menu->y + 4 + 16 * 3 + 8));
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "rvr_report").size() == 1; }, 10s)) << client_log();
    keyboard->type("he cheats");
    std::this_thread::sleep_for(400ms);
    save_screenshot(*window, "report_rule_violation.png");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0x96).size() == 2; }, 10s)) << client_log();
    EXPECT_EQ(sent(0x96).back(), with_text({0x96, 6}, "he cheats"));

}

}  // namespace
}  // namespace vandel::testing
