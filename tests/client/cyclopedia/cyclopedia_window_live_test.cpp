// The cyclopedia window in the real client at its default size (984 x 648), where the window is larger than the
// room beside the HUD and opens over the action bar: its title drags it down, past the screen's bottom edge,
// until the bar's first cell shows, and Ash Mend carried from the spell list onto that cell binds there; dragged
// back up, Find Person, whose words the client does not know, cannot be assigned: a click on the disabled Assign
// says so on the status line. Dragged as far right as it goes, its close control stays on screen, at the screen's
// right edge, and a click on it closes the window. Screens: cyclopedia_window_moved.png,
// cyclopedia_window_spell_on_bar.png, cyclopedia_assign_refused.png, cyclopedia_close_on_screen.png and
// cyclopedia_closed.png.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "support/live_client.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing::live_cyclopedia_window {
namespace {

using namespace std::chrono_literals;

// Top-menu buttons are 24 px apart from x = 32; their middle is 10 px in.
constexpr int magic_list_button = 32 + 24 * 11 + 10, top_menu_y = 12;
// The window's page area stands 6 px in from its left edge and 64 px below its top (the 22 px title strip and
// the 42 px tab strip); the window is 700 x 530.
constexpr float page_dx = 6, page_dy = 64, window_w = 700, window_h = 530;

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool holds(float px, float py) const { return x <= px && px < x + w && y <= py && py < y + h; }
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

using CyclopediaWindowLive = LiveClient;

TEST_F(CyclopediaWindowLive, TheWindowMovesOffTheActionBarAndASpellIsDraggedOntoIt) {
    enter_small_world(small_world_script());
    const auto view = steady_map_view();
    ASSERT_TRUE(view) << failure_log();

    // 1. The archive opens over the first action-bar cell.
    keyboard->click(magic_list_button, top_menu_y);
    const std::string shown = "cyclopedia: window shown tab=2 state=0";
    std::optional<Box> page, cell;
    ASSERT_TRUE(wait_for([&] { return (page = last_logged(client_log(), shown, "page=")).has_value(); }, 20s)) << failure_log();
    ASSERT_TRUE(wait_for([&] { return (cell = last_logged(client_log(), "action bars: shown", "first_cell=")).has_value(); }, 20s))
        << failure_log();
    ASSERT_TRUE(wait_on_screen(shown)) << failure_log();
    const float s = page->w / 688.0f;
    const Box opened{page->x - page_dx * s, page->y - page_dy * s, window_w * s, window_h * s};
    const float cx = cell->x + cell->w / 2, cy = cell->y + cell->h / 2;
    ASSERT_TRUE(opened.holds(cx, cy)) << "the window opens over the bar's first cell\n" << failure_log();

    // 2. Its title carries it down, past the screen's bottom edge, until its top clears the cell.
    const int dy = static_cast<int>(cell->y + cell->h + 8 - opened.y);
    const int grip_x = static_cast<int>(opened.x + 200 * s), grip_y = static_cast<int>(opened.y + 8 * s);
    const auto covered = settled_screenshot(*window);
    keyboard->drag(grip_x, grip_y, grip_x, grip_y + dy);
    ASSERT_TRUE(wait_changed(*window, covered, static_cast<int>(cx), static_cast<int>(cy), 6)) << "the cell did not show\n"
                                                                                               << failure_log();
    save_settled_screenshot(*window, "cyclopedia_window_moved.png");

    // 3. Ash Mend (the second row by name) carried from the moved list onto the cell binds there.
    const int rx = static_cast<int>(page->x + 60 * s), ry = static_cast<int>(page->y + dy + (40 + 16 * 1 + 8) * s);
    const auto bar_file = config / "actionbar" / "Velmora" / "Aldric.txt";
    const auto bound = [&] {
        return std::filesystem::exists(bar_file) && read_file(bar_file).find("\n0|spell|F1|asha ula\n") != std::string::npos;
    };
    ASSERT_FALSE(bound());
    keyboard->drag(rx, ry, static_cast<int>(cx), static_cast<int>(cy));
    ASSERT_TRUE(wait_for(bound, 20s)) << (std::filesystem::exists(bar_file) ? read_file(bar_file) : "no bar record")
                                      << failure_log();
    save_settled_screenshot(*window, "cyclopedia_window_spell_on_bar.png");

    // 4. Carried back up by its title to where it opened, it covers the cell again; Find Person (the eighth row)
    //    is selected there, and its Assign, disabled, says why on the status line.
    const auto uncovered = settled_screenshot(*window);
    keyboard->drag(grip_x, grip_y + dy, grip_x, grip_y);
    ASSERT_TRUE(wait_changed(*window, uncovered, static_cast<int>(cx), static_cast<int>(cy), 6)) << "the window did not come back\n"
                                                                                                 << failure_log();
    settled_screenshot(*window);
    const int fx = static_cast<int>(page->x + 60 * s), fy = static_cast<int>(page->y + (40 + 16 * 7 + 8) * s);
    // The window is built again for the selected spell.
    const std::size_t builds = log_count(shown);
    keyboard->click(fx, fy);
    ASSERT_TRUE(wait_log_count(shown, builds, 20s)) << "Find Person was not selected\n" << failure_log();
    ASSERT_TRUE(wait_on_screen(shown)) << failure_log();
    const int line_y = view->centre_y + view->tile * 11 / 2 - 14;
    const auto before = settled_screenshot(*window);
    const int assign_x = static_cast<int>(opened.x + 40 * s), assign_y = static_cast<int>(opened.y + (window_h - 16) * s);
    keyboard->click(assign_x, assign_y);
    ASSERT_TRUE(wait_changed(*window, before, view->centre_x, line_y, 8)) << "no refusal on the status line\n" << failure_log();
    save_screenshot(*window, "cyclopedia_assign_refused.png");

    // 5. Dragged far to the right it stops with its right end, and the close control in it, at the screen's
    //    right edge; the title strip's left part, where it was taken, now shows what lies beneath.
    const float screen_w = 984 * s;
    const auto before_right = settled_screenshot(*window);
    keyboard->drag(grip_x, grip_y, grip_x + 900, grip_y);
    ASSERT_TRUE(wait_changed(*window, before_right, static_cast<int>(opened.x + 20 * s), static_cast<int>(opened.y + 100 * s), 6))
        << "the window did not move\n" << failure_log();
    save_settled_screenshot(*window, "cyclopedia_close_on_screen.png");
    // The close control: 13 px square, 3 px in from the window's right edge and 2 px below its top.
    const int close_x = static_cast<int>(screen_w - (3 + 6.5f) * s), close_y = static_cast<int>(opened.y + (2 + 6.5f) * s);
    const std::size_t closed = log_count("cyclopedia: window closed");
    keyboard->click(close_x, close_y);
    ASSERT_TRUE(wait_log_count("cyclopedia: window closed", closed, 20s)) << "the close control did not close the window\n"
                                                                            << failure_log();
    save_settled_screenshot(*window, "cyclopedia_closed.png");
}

}  // namespace
}  // namespace vandel::testing::live_cyclopedia_window
