// The full map in the real client against the small world: the Map View's full-map button opens it over the
// whole window with its toolbar at the top; resting the pointer on a toolbar button shows its tooltip, a
// zoom button changes the size of the player's cross, and Close brings the game view back. Screenshots are
// kept as fullmap_live*.png in the build directory.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "client/support/live_client.hpp"

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The rectangle after `tag` in the last log line holding it ("x,y,w,h").
std::optional<Box> box_after(const std::string& log, const std::string& tag) {
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x, y, w, h;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return Box{static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h)};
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

using FullMapLive = LiveClient;

TEST_F(FullMapLive, TheButtonOpensTheMapWhoseToolbarZoomsAndCloses) {
    enter_small_world(small_world_script());
    std::optional<Box> frame;
    ASSERT_TRUE(wait_for([&] {
        return (frame = box_after(client_log(), "hud: panel built panel=6 frame=")).has_value();
    }, 15s)) << client_log();
    std::this_thread::sleep_for(1500ms);
    frame = box_after(client_log(), "hud: panel built panel=6 frame=");
    const auto view = steady_map_view();
    ASSERT_TRUE(view);

    // The full-map button sits on the well's right edge, fifth under the four small buttons.
    const bool tall = frame->h - 46 >= 112;
    const int button_x = frame->x + frame->w - 2 - 12 - 10, button_y = frame->y + 22 + (tall ? 94 : 86) + 10;
    keyboard->click(button_x, button_y);
    std::optional<Box> bar;
    ASSERT_TRUE(wait_for([&] { return (bar = box_after(client_log(), "full map: toolbar opened at=")).has_value(); },
                         10s)) << client_log();
    std::this_thread::sleep_for(500ms);
    auto shot = screenshot(*window);
    save_screenshot(*window, "fullmap_live.png");
    // The map covers the game view with the cross at 4 px a square in the middle.
    const int mid_x = static_cast<int>(shot.width) / 2, mid_y = static_cast<int>(shot.height) / 2;
    EXPECT_EQ(cross_width(shot, mid_x, mid_y, 12), 12);
    // The toolbar is drawn at the top: its face differs from the black around it.
    EXPECT_NE(rgb_at(shot, bar->x + bar->w / 2, bar->y + bar->h / 2), (Rgb{0, 0, 0}));

    // Resting on "zoom out" (after floor up, floor down, a separator and zoom in) shows its tooltip.
    const int zoom_out_x = bar->x + 4 + 22 + 22 + 7 + 22 + 10, buttons_y = bar->y + bar->h / 2;
    keyboard->move(zoom_out_x, buttons_y);
    std::this_thread::sleep_for(1500ms);
    save_screenshot(*window, "fullmap_live_tooltip.png");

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

}  // namespace
}  // namespace vandel::testing
