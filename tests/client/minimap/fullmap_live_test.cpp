// The full map in the real client against the small world: the Map View's full-map button opens it over the
// whole window with its toolbar at the top; resting the pointer on a toolbar button shows its tooltip, a
// zoom button changes the size of the player's cross, and Close brings the game view back. Screenshots are
// kept as fullmap_live*.png in the build directory. With the pointer on the map: a drag moves it with the
// pointer, a click walks to the square clicked, and a right click's "Create mark" names a square that is saved.

#include <gtest/gtest.h>

#include <cstdio>

#include "client/minimap/minimap_live.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

struct FullmapBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// The rectangle after `tag` in the last log line holding it ("x,y,w,h").
std::optional<FullmapBox> box_after(const std::string& log, const std::string& tag) {
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x, y, w, h;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return FullmapBox{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
}

// The width of the player's cross (its light grey squares) within `r` pixels of the point; 0 when absent.
int cross_width(const kemu::graphics::RgbaImage& shot, int cx, int cy, int r) {
    int left = cx + r, right = cx - r - 1;
    for (int y = cy - r; y <= cy + r; ++y) {
        for (int x = cx - r; x <= cx + r; ++x) {
            const auto p = rgb_at(shot, x, y);
            if (std::abs(p.r - 244) > 3 || std::abs(p.g - 244) > 3 || std::abs(p.b - 244) > 3) continue;
            left = std::min(left, x), right = std::max(right, x);
        }
    }
    return right < left ? 0 : right - left + 1;
}

using FullMapLive = MinimapLive;

TEST_F(FullMapLive, TheButtonOpensTheMapWhoseToolbarZoomsAndCloses) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(wait_for([&] { return box_after(client_log(), "hud: panel built panel=6 frame=").has_value(); }, 15s))
        << failure_log();
    const auto view = steady_map_view();
    ASSERT_TRUE(view);

    // The full-map button sits on the well's right edge, fifth under the four small buttons; it is pressed where
    // the panel was last built until the map opens (the dock may still be settling).
    std::optional<FullmapBox> bar;
    ASSERT_TRUE(wait_for([&] {
        const auto frame = *box_after(client_log(), "hud: panel built panel=6 frame=");
        const bool tall = frame.h - 46 >= 112;
        keyboard->click(frame.x + frame.w - 2 - 12 - 10, frame.y + 22 + (tall ? 94 : 86) + 10);
        return wait_for([&] { return (bar = box_after(client_log(), "full map: toolbar opened at=")).has_value(); }, 8s);
    }, 40s)) << failure_log();
    // The map covers the game view with the cross at 4 px a square in the middle.
    auto shot = screenshot(*window);
    const int mid_x = static_cast<int>(shot.width) / 2, mid_y = static_cast<int>(shot.height) / 2;
    EXPECT_TRUE(wait_for([&] { return cross_width(shot = screenshot(*window), mid_x, mid_y, 12) == 12; }, 10s));
    save_screenshot(*window, "fullmap_live.png");
    // The toolbar is drawn at the top: its face differs from the black around it.
    EXPECT_NE(rgb_at(shot, bar->x + bar->w / 2, bar->y + bar->h / 2), (Rgb{0, 0, 0}));

    // Resting on "zoom out" (after floor up, floor down, a separator and zoom in) shows its tooltip, whose corner
    // stands 12 px right of and 16 px below the pointer.
    const int zoom_out_x = bar->x + 4 + 22 + 22 + 7 + 22 + 10, buttons_y = bar->y + bar->h / 2;
    keyboard->move(zoom_out_x, buttons_y);
    EXPECT_TRUE(wait_changed(*window, shot, zoom_out_x + 24, buttons_y + 24, 8)) << "no tooltip";
    save_settled_screenshot(*window, "fullmap_live_tooltip.png");

    // Zoom out: 2 px a square, so the cross is 6 px wide.
    keyboard->click(zoom_out_x, buttons_y);
    EXPECT_TRUE(wait_for([&] { return cross_width(screenshot(*window), mid_x, mid_y, 12) == 6; }, 5s));

    // Close, the last button, brings the game view back where the full map showed only black.
    const int away_x = view->centre_x - 3 * view->tile, away_y = view->centre_y + 3 * view->tile;
    EXPECT_EQ(rgb_at(screenshot(*window), away_x, away_y), (Rgb{0, 0, 0}));
    keyboard->click(bar->x + bar->w - 4 - 10, buttons_y);
    EXPECT_TRUE(wait_for([&] { return pixel_at(*window, away_x, away_y) != Rgb{0, 0, 0}; }, 5s));
    save_screenshot(*window, "fullmap_live_closed.png");
}

TEST_F(FullMapLive, ADragMovesTheMapAClickWalksThereAndARightClickMarksASquare) {
    enter_small_world(small_world_script());
    ASSERT_TRUE(steady_map_view()) << failure_log();
    // Ctrl+Shift+M opens the full map, the player's cross in the middle at 4 px a square.
    keyboard->key(XK_Control_L, true);
    keyboard->key(XK_Shift_L, true);
    keyboard->tap(XK_m);
    keyboard->key(XK_Shift_L, false);
    keyboard->key(XK_Control_L, false);
    ASSERT_TRUE(wait_for([&] { return box_after(client_log(), "full map: toolbar opened at=").has_value(); }, 10s))
        << failure_log();
    const auto first = screenshot(*window);
    const int mid_x = static_cast<int>(first.width) / 2, mid_y = static_cast<int>(first.height) / 2;
    ASSERT_TRUE(wait_for([&] { return cross_width(screenshot(*window), mid_x, mid_y, 8) == 12; }, 5s));

    // 1. A drag of 40 px to the right below the toolbar moves the map 10 squares with the pointer: the cross
    //    goes along, and nothing walks.
    keyboard->drag(mid_x - 100, mid_y + 100, mid_x - 60, mid_y + 100);
    EXPECT_TRUE(wait_for([&] {
        const auto shot = screenshot(*window);
        return cross_width(shot, mid_x + 40, mid_y, 8) == 12 && cross_width(shot, mid_x, mid_y, 8) == 0;
    }, 5s)) << "the cross did not follow the drag";
    save_screenshot(*window, "fullmap_live_dragged.png");
    EXPECT_TRUE(sent(0x64).empty()) << "the drag walked";

    // 2. Space follows the player again; a click two squares east of the cross walks there in two steps.
    keyboard->tap(XK_space);
    ASSERT_TRUE(wait_for([&] { return cross_width(screenshot(*window), mid_x, mid_y, 8) == 12; }, 5s));
    keyboard->click(mid_x + 8, mid_y);
    ASSERT_TRUE(wait_for([&] { return !sent(0x64).empty(); }, 10s)) << failure_log();
    EXPECT_EQ(sent(0x64).front().at(1), 2u);
    save_screenshot(*window, "fullmap_live_walked.png");

    // 3. A right click on the map offers "Create mark"; the mark dialog it opens takes a name, and Enter
    //    saves the mark with the character's marks.
    mark_by_menu(mid_x - 40, mid_y + 40, "Ratden", "fullmap_live");
}

}  // namespace
}  // namespace vandel::testing
