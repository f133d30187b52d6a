// The report composers in the real client against the small world: the NPC's greeting in the console offers
// "Report rule violation", whose composer sends the report on Enter; Ctrl+Z opens the bug report, which the
// Send button sends. The server receives both texts. Screens: report_rule_violation.png, report_bug.png.

#include <gtest/gtest.h>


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

using ReportsLive = LiveClient;

TEST_F(ReportsLive, ARuleViolationReportFromTheConsoleAndABugReportFromCtrlZ) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();

    // 1. Ctrl+Z, a line of text, and the Send button.
    keyboard->chord(XK_Control_L, XK_z);
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "bug_report").size() == 1; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "report_bug_opened.png");
    keyboard->type("the door sticks");
    save_settled_screenshot(*window, "report_bug.png");
    const auto [sx, sy] = last_button(shown_windows(client_log(), "bug_report").back());
    keyboard->click(sx, sy);
    ASSERT_TRUE(wait_for([&] { return !sent(0xE6).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0xE6).front(), with_text({0xE6}, "the door sticks"));

    // 2. "hi" to the NPC; her answer is the console's last row.
    keyboard->tap(XK_Return);
    keyboard->type("hi");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return client_log().find("Mind the stairs") != std::string::npos || sent(0x96).size() == 1; }, 10s));
    const RgbaImage shot = screenshot(*window);
    const auto layout = kemu::graphics::hud_layout_strips(1, 1, {}, static_cast<float>(shot.width),
                                                          static_cast<float>(shot.height), 140);
    const Rect rows{layout.console.x + 6, layout.console.y + 38, layout.console.w - 12, layout.console.h - 68};
    const int line_x = static_cast<int>(rows.x + 40), line_y = static_cast<int>(rows.y + rows.h - 6);

    // 3. Its menu (once her answer stands in the last row): Message to, Add to VIP, Ignore, then "Report rule
    //    violation".
    const auto menu = context_menu_at([&] { return std::pair{line_x, line_y}; },
                                      [](const auto& r) { return r.contains("Report rule violation"); });
    ASSERT_FALSE(menu.empty()) << "no menu\n" << failure_log();
    keyboard->click(menu.at("Report rule violation").first, menu.at("Report rule violation").second);
    ASSERT_TRUE(wait_for([&] { return shown_windows(client_log(), "rvr_report").size() == 1; }, 10s)) << failure_log();
    keyboard->type("he cheats");
    save_settled_screenshot(*window, "report_rule_violation.png");
    keyboard->tap(XK_Return);
    ASSERT_TRUE(wait_for([&] { return sent(0x96).size() == 2; }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x96).back(), with_text({0x96, 6}, "he cheats"));

}

}  // namespace
}  // namespace vandel::testing
