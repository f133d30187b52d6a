// The dock in the real client against the small world: the docked panels frame the map, a panel dragged to
// the other side with the real pointer is saved there when the client closes, and is there again after the
// next start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "client/dock_model/saved_dock.hpp"
#include "client/support/live_client.hpp"
#include "graphics/image.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using testing::Rgb;
namespace fs = std::filesystem;

struct Column {
    int x = 0, y = 0, w = 0, h = 0;
};

// The columns of the client's last refit, from its log line "dock: refit ... columns= x,y,w,h ...".
std::vector<Column> refit_columns(const std::string& log) {
    const auto at = log.rfind("dock: refit");
    if (at == std::string::npos) return {};
    const auto start = log.find("columns=", at);
    const auto end = log.find('\n', at);
    std::istringstream fields(log.substr(start + 8, end - start - 8));
    std::vector<Column> out;
    std::string field;
    while (fields >> field) {
        Column c;
        float x, y, w, h;
        if (std::sscanf(field.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) == 4) {
            out.push_back({static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)});
        }
    }
    return out;
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DockLive : public testing::LiveClient {
protected:
    // The character's dock file, once the client wrote it.
    std::optional<fs::path> dock_file() const {
        if (!fs::exists(config / "dock")) return std::nullopt;
        for (const auto& entry : fs::recursive_directory_iterator(config / "dock")) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt") return entry.path();
        }
        return std::nullopt;
    }
    std::optional<dock_model::SavedPanel> saved_panel(std::uint64_t number) const {
        const auto file = dock_file();
        if (!file) return std::nullopt;
        const auto panels = dock_model::decode_saved_panels(read_all(*file));
        const auto found = std::ranges::find(panels, number, &dock_model::SavedPanel::panel);
        if (found == panels.end()) return std::nullopt;
        return *found;
    }
    std::vector<Column> wait_for_refit() {
        std::vector<Column> columns;
        EXPECT_TRUE(testing::wait_for([&] { return (columns = refit_columns(client_log())).size() >= 2; }, 15s))
            << failure_log();
        // A few frames drawn with the refitted dock: the skills panel's frame stands in the first column.
        settled_screenshot(*window);
        return columns;
    }
};

TEST_F(DockLive, APanelDraggedToTheOtherSideIsSavedAndRestoredOnTheNextStart) {
    enter_small_world(small_world_script());
    auto columns = wait_for_refit();
    ASSERT_GE(columns.size(), 2u);
    const Column left = columns.front(), right = columns.back();

    // The panels frame the map: the skills frame stands in the left column, the vitals frame in the right
    // one, and the gap under vitals shows what lies behind the dock.
    const auto before = screenshot(*window);
    save_screenshot(*window, "dock_entered.png");
    const Rgb gap_before = testing::rgb_at(before, right.x + 92, right.y + 62 + 4);
    const Rgb vitals_body = testing::rgb_at(before, right.x + 92, right.y + 40);
    const Rgb skills_body = testing::rgb_at(before, left.x + 92, left.y + 150);
    EXPECT_FALSE(testing::grass_like(skills_body));
    EXPECT_FALSE(testing::grass_like(vitals_body));
    EXPECT_NE(gap_before, vitals_body);

    // Skills dragged by its title to the top of the right column.
    keyboard->drag(left.x + 40, left.y + 8, right.x + 40, right.y + 10);
    // Skills (307 px) now covers what was the gap under vitals.
    EXPECT_TRUE(wait_changed(*window, before, right.x + 92, right.y + 62 + 4, 1)) << "skills did not move";
    const auto after = settled_screenshot(*window);
    save_screenshot(*window, "dock_dragged.png");
    const Rgb gap_after = testing::rgb_at(after, right.x + 92, right.y + 62 + 4);
    EXPECT_NE(gap_after, gap_before);  // skills (307 px) now covers what was the gap under vitals
    ASSERT_TRUE(testing::wait_for([&] {
        const auto p = saved_panel(dock_model::skills_panel);
        return p && p->column == 1 && p->order == 0 && !p->floating;
    }, 5s)) << (dock_file() ? read_all(*dock_file()) : std::string("no dock file"));

    // Closed (the quit question answered with Log Out, then the window closed) and started again: the
    // dock comes back as it was left.
    log_out_and_close();
    const auto saved = saved_panel(dock_model::skills_panel);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->column, 1u);

    start_and_enter();
    columns = wait_for_refit();
    ASSERT_GE(columns.size(), 2u);
    // The restored dock as it stands once every panel has come in (their fills settle over a few frames).
    const auto again = settled_screenshot(*window);
    save_screenshot(*window, "dock_restored.png");
    EXPECT_EQ(testing::rgb_at(again, right.x + 92, right.y + 62 + 4), gap_after);
    EXPECT_EQ(testing::rgb_at(again, left.x + 92, left.y + 150), testing::rgb_at(after, left.x + 92, left.y + 150));
    log_out_and_close();
}

// Where the client last showed a panel root ("dock: panel shown root=hud/NAME frame=x,y,w,h"), as its x.
std::optional<int> shown_x(const std::string& log, std::string_view root) {
    const std::string line = "dock: panel shown root=" + std::string(root) + " frame=";
    const auto at = log.rfind(line);
    if (at == std::string::npos) return std::nullopt;
    float x = 0;
    if (std::sscanf(log.c_str() + at + line.size(), "%f", &x) != 1) return std::nullopt;
    return static_cast<int>(x);
}

// The window made low for a moment and high again, as the player's window manager resizes it: the battle list,
// moved to the left column while the right one had no room for it, is back in the right column, and the dock
// file kept it there throughout.
TEST_F(DockLive, APanelMovedWhileTheWindowWasLowIsBackInItsColumnWhenItIsHighAgain) {
    // Without the VIP list the left column has room for the battle list.
    testing::write_file(config / "settings.cfg", "panel_vip=0\n");
    enter_small_world(small_world_script());
    ASSERT_TRUE(panels_placed({2, 6, 7})) << failure_log();
    const auto columns = wait_for_refit();
    ASSERT_GE(columns.size(), 2u);
    const int left_x = columns.front().x, right_x = columns.back().x;
    ASSERT_EQ(shown_x(client_log(), "hud/battle"), right_x) << failure_log();
    XWindowAttributes high;
    ASSERT_TRUE(XGetWindowAttributes(display, *window, &high));
    const auto resize_to = [&](int width, int height) {
        const std::string refit = fmt::format("dock: refit window={}x{}", width, height);
        const auto before = log_count(refit);
        XResizeWindow(display, *window, static_cast<unsigned>(width), static_cast<unsigned>(height));
        XFlush(display);
        return wait_log_count(refit, before, 20s);
    };

    // Low (the client's least height): the battle list stands in the left column; the file keeps it in its own.
    ASSERT_TRUE(resize_to(high.width, 640)) << failure_log();
    EXPECT_TRUE(testing::wait_for([&] { return shown_x(client_log(), "hud/battle") == left_x; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "dock_window_low.png");
    const auto low = saved_panel(dock_model::battle_panel);
    ASSERT_TRUE(low);
    EXPECT_EQ(low->column, 1u);

    // High again: back in the right column, and still there in the file.
    ASSERT_TRUE(resize_to(high.width, high.height)) << failure_log();
    EXPECT_TRUE(testing::wait_for([&] { return shown_x(client_log(), "hud/battle") == right_x; }, 10s)) << failure_log();
    save_settled_screenshot(*window, "dock_window_high_again.png");
    const auto again = saved_panel(dock_model::battle_panel);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->column, 1u);
    EXPECT_EQ(again->order, low->order);
}

}  // namespace
}  // namespace vandel
