// The quest log in the real client against the small world: the top menu's Quest Log entry asks for it, a
// double click on the first quest asks for its missions, and the tick box tracks the first mission, which
// the quest tracker then shows. Screens: quest_log.png, quest_line.png and quest_tracked.png.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/live_client.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

// The corner of the quest window `root` the client last showed.
std::optional<std::pair<int, int>> shown_at(const std::string& log, std::string_view root) {
    const std::string tag = "quests: window shown root=" + std::string(root) + " x=";
    const auto at = log.rfind(tag);
    float x = 0, y = 0;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + tag.size(), "%f y=%f", &x, &y) != 2) return std::nullopt;
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

using QuestLive = LiveClient;

TEST_F(QuestLive, TheQuestLogOpensAQuestsMissionsAndTracksOne) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();

    // 1. The Quest Log entry of the top menu (the thirteenth button) asks the server for the log; pressed until
    //    it does (the top menu comes with the first frames of the world).
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(32 + 24 * 12 + 10, 12);
        return wait_for([&] { return !sent(0xF0).empty(); }, 8s);
    }, 40s)) << failure_log();
    std::optional<std::pair<int, int>> log_window;
    ASSERT_TRUE(wait_for([&] { return (log_window = shown_at(client_log(), "quest_log")).has_value(); }, 10s)) << failure_log();
    save_settled_screenshot(*window, "quest_log.png");

    // 2. A double click on the first row (the body starts 6 px in and 22 px down; rows are 16 px).
    //    The rows come with the server's answer, which can trail the window on a loaded machine: the double
    //    click is tried again until the quest line is asked for.
    const int row_x = log_window->first + 6 + 60, row_y = log_window->second + 22 + 8;
    ASSERT_TRUE(wait_for([&] {
        keyboard->click(row_x, row_y);
        keyboard->click(row_x, row_y);
        return wait_for([&] { return !sent(0xF1).empty(); }, 6s);
    }, 30s)) << failure_log();
    EXPECT_EQ(sent(0xF1).front(), (kemu::testserver::Bytes{0xF1, 1, 0}));
    std::optional<std::pair<int, int>> line_window;
    ASSERT_TRUE(wait_for([&] { return (line_window = shown_at(client_log(), "quest_line")).has_value(); }, 10s)) << failure_log();
    save_settled_screenshot(*window, "quest_line.png");

    // 3. "Show in quest tracker" for the first mission, then the tracker panel shows it.
    keyboard->click(line_window->first + 6 + 222 + 6, line_window->second + 22 + 6);
    ASSERT_TRUE(wait_for([&] { return client_log().find("quests: tracking quest=1 mission=1 on=true") != std::string::npos; }, 5s))
        << failure_log();
    save_settled_screenshot(*window, "quest_tracked.png");
}

}  // namespace
}  // namespace vandel::testing
