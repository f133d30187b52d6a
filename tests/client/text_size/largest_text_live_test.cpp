// The real client at the largest interface text size (150 %) in the small world: the side panels, the battle
// list with its filter strip and rows, the windows a player opens from the top menu and the keys, and those the
// server opens on what the player says, each kept as a screenshot ("largest_text_*.png") once it is on screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/support/dialog_driving.hpp"
#include "client/support/live_client.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;
using LargestTextLive = LiveClient;

TEST_F(LargestTextLive, ThePanelsAndWindowsAPlayerOpens) {
    serve(small_world_script());
    write_file(config / "settings.cfg", "ui_scale=2\n");
    ASSERT_NO_FATAL_FAILURE(start_and_enter());
    ASSERT_TRUE(steady_map_view()) << client_log();
    ASSERT_TRUE(panels_placed({})) << client_log();
    save_settled_screenshot(*window, "largest_text_world.png");

    // Each window opened as a player opens it; the client's log says when it is shown; Escape closes it.
    struct Step {
        std::string name;
        std::function<void()> open;
        std::string shown;  // the log line that tells the window is on screen
    };
    const auto say = [&](std::string_view words) {
        keyboard->tap(XK_Return);
        keyboard->type(words);
        keyboard->tap(XK_Return);
    };
    const Step steps[] = {
        {"options", [&] { keyboard->click(14, 12); }, "options: opened"},
        {"channels", [&] { keyboard->chord(XK_Control_L, XK_o); }, "dialogs: window shown root=channels"},
        {"bug_report", [&] { keyboard->chord(XK_Control_L, XK_z); }, "dialogs: window shown root=bug_report"},
        {"quest_log", [&] { keyboard->click(32 + 24 * 12 + 10, 12); }, "quests: log shown"},
        {"cyclopedia", [&] { keyboard->click(32 + 24 * 14 + 10, 12); }, "cyclopedia: window shown"},
        // Marla's shop and the market, a long read-only text and the writable house list, said beside her.
        {"shop", [&] { say("trade"); }, "shop: shown"},
        {"market", [&] { say("market"); }, "market: window built"},
        {"text_window", [&] { say("chronicle"); }, "dialogs: window shown root=text_window"},
        {"house_list", [&] { say("house"); }, "dialogs: window shown root=text_window"},
        {"quit", [&] { send_close(*window); }, "quit: question shown"},
    };
    for (const Step& step : steps) {
        const std::size_t before = log_count(step.shown);
        step.open();
        ASSERT_TRUE(wait_log_count(step.shown, before)) << step.name << "\n" << client_log();
        save_settled_screenshot(*window, "largest_text_" + step.name + ".png");
        const auto open = screenshot(*window);
        keyboard->tap(XK_Escape);
        // Closed: the middle of the map view shows again what it showed before the window.
        EXPECT_TRUE(wait_changed(*window, open, static_cast<int>(open.width / 2), static_cast<int>(open.height / 3), 3))
            << step.name << " stayed open";
    }
}

}  // namespace
}  // namespace vandel::testing
