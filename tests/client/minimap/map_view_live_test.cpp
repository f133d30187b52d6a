// The Map View panel in the real client against the small world: its well shows the squares seen around the
// player with the player's cross in the middle. The wheel, a drag in the well and Alt with an arrow should zoom
// and move it. The cross (drawn on the player's own square) shows where the view went. Screenshots are kept as map_view_live*.png in the build directory.

#include <gtest/gtest.h>

#include <cstdio>

#include "client/minimap/minimap_live.hpp"

#include <X11/keysym.h>

namespace vandel::testing {
namespace {

using namespace std::chrono_literals;

struct MapViewBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// The well of the last Map View root built, from the log line "hud: panel built panel=6 frame=x,y,w,h".
std::optional<MapViewBox> well_from(const std::string& log) {
    const std::string tag = "hud: panel built panel=6 frame=";
    const auto at = log.rfind(tag);
    if (at == std::string::npos) return std::nullopt;
    float x, y, w, h;
    if (std::sscanf(log.c_str() + at + tag.size(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return MapViewBox{static_cast<int>(x) + 8, static_cast<int>(y) + 22, static_cast<int>(w) - 16, static_cast<int>(h) - 46};
}

// The middle of the player's cross (its light grey squares) inside the well; none when it is not there.
std::optional<std::pair<int, int>> cross_in(const kemu::graphics::RgbaImage& shot, const MapViewBox& well) {
    int left = well.x + well.w, right = -1, top = well.y + well.h, bottom = -1;
    for (int y = well.y + 1; y < well.y + well.h - 1; ++y) {
        for (int x = well.x + 1; x < well.x + well.w - 1; ++x) {
            const auto p = rgb_at(shot, x, y);
            if (std::abs(p.r - 244) > 3 || std::abs(p.g - 244) > 3 || std::abs(p.b - 244) > 3) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return std::nullopt;
    return std::pair{(left + right + 1) / 2, (top + bottom + 1) / 2};
}

// How many different colours the well shows: the seen squares give several, an empty well one or two.
std::size_t colours_in(const kemu::graphics::RgbaImage& shot, const MapViewBox& well) {
    std::vector<int> seen;
    for (int y = well.y + 2; y < well.y + well.h - 2; y += 2) {
        for (int x = well.x + 2; x < well.x + well.w - 2; x += 2) {
            const auto p = rgb_at(shot, x, y);
            const int packed = (p.r << 16) | (p.g << 8) | p.b;
            if (std::ranges::find(seen, packed) == seen.end()) seen.push_back(packed);
        }
    }
    return seen.size();
}

using MapViewLive = MinimapLive;

TEST_F(MapViewLive, TheWellShowsTheSeenSquaresAndThePlayersCross) {
    enter_small_world(small_world_script());
    // The dock settles and the squares seen reach the minimap: the well where the panel was last built shows
    // the squares around the player and the cross on the player's square in the middle.
    std::optional<MapViewBox> well;
    kemu::graphics::RgbaImage shot;
    std::optional<std::pair<int, int>> cross;
    const auto centred = [&] {
        well = well_from(client_log());
        if (!well || well->w <= 40 || well->h <= 40) return false;
        shot = screenshot(*window);
        cross = cross_in(shot, *well);
        return cross && std::abs(cross->first - (well->x + well->w / 2)) <= 2 &&
               std::abs(cross->second - (well->y + well->h / 2)) <= 2 && colours_in(shot, *well) > 2;
    };
    EXPECT_TRUE(wait_for(centred, 20s)) << failure_log();
    save_screenshot(*window, "map_view_live.png");
    ASSERT_TRUE(well);
    EXPECT_GT(colours_in(shot, *well), 2u) << "no squares in the well";
    ASSERT_TRUE(cross) << "no player cross in the well";
}

TEST_F(MapViewLive, TheWheelADragAndAltArrowsMoveTheWell) {
    enter_small_world(small_world_script());
    // The well where the panel was last built, once it shows the player's cross in its middle.
    std::optional<MapViewBox> well;
    std::optional<std::pair<int, int>> cross;
    ASSERT_TRUE(wait_for([&] {
        well = well_from(client_log());
        cross = well ? cross_in(screenshot(*window), *well) : std::nullopt;
        return cross && std::abs(cross->first - (well->x + well->w / 2)) <= 2;
    }, 20s)) << failure_log();
    const int mid_x = well->x + well->w / 2, mid_y = well->y + well->h / 2;
    // 1. Two wheel notches away from the player zoom in to 4 px a square: the cross grows to 12 px.
    keyboard->wheel(mid_x, mid_y, 2);
    EXPECT_TRUE(wait_for([&] {
        const auto s = screenshot(*window);
        int left = mid_x + 20, right = mid_x - 21;
        for (int x = mid_x - 20; x <= mid_x + 20; ++x) {
            const auto p = rgb_at(s, x, cross->second);
            if (std::abs(p.r - 244) <= 3 && std::abs(p.g - 244) <= 3 && std::abs(p.b - 244) <= 3) {
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        return right - left + 1 == 12;
    }, 5s)) << "the wheel did not zoom the well in to 4 px a square";
    save_screenshot(*window, "map_view_live_zoomed.png");

    // 3. A drag of 20 px to the right moves the map 5 squares with the pointer: the cross follows it.
    keyboard->drag(mid_x, mid_y, mid_x + 20, mid_y);
    std::optional<std::pair<int, int>> moved;
    EXPECT_TRUE(wait_for([&] {
        moved = cross_in(screenshot(*window), *well);
        return moved && std::abs(moved->first - (mid_x + 20)) <= 2;
    }, 5s)) << "cross at " << (moved ? moved->first : -1) << " expected near " << mid_x + 20;
    save_screenshot(*window, "map_view_live_dragged.png");

    // 4. Alt and Left pan one more square west, so the player's square goes one square east.
    keyboard->chord(XK_Alt_L, XK_Left);
    EXPECT_TRUE(wait_for([&] {
        moved = cross_in(screenshot(*window), *well);
        return moved && std::abs(moved->first - (mid_x + 24)) <= 2;
    }, 5s)) << "cross at " << (moved ? moved->first : -1) << " expected near " << mid_x + 24;
    if (moved) {
        EXPECT_LE(std::abs(moved->second - mid_y), 2);
    }
    save_screenshot(*window, "map_view_live_panned.png");
}

// A right click in the well offers "Create mark" for the square under the pointer; the mark dialog it opens
// takes a name and Enter saves the mark with the character's marks.
TEST_F(MapViewLive, ARightClickInTheWellMarksTheSquare) {
    enter_small_world(small_world_script());
    std::optional<MapViewBox> well;
    ASSERT_TRUE(wait_for([&] {
        well = well_from(client_log());
        return well && cross_in(screenshot(*window), *well).has_value();
    }, 15s)) << failure_log();
    mark_by_menu(well->x + well->w / 2 - 10, well->y + well->h / 2 - 10, "Pondside", "map_view_live");
}

}  // namespace
}  // namespace vandel::testing
