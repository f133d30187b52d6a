#pragma once
// The per-frame context of the game view and the view geometry it is filled from: how many squares the
// map zoom shows, how big one square is, where the view and the 18 x 14 grid lie in the window, and how
// far a walking player shifts the world. Map picking computes the same geometry to turn a point into a
// square, so both go through `view_geometry`.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/frame/creature_hit.hpp"
#include "client/frame/creature_overhead.hpp"
#include "game/world.hpp"
#include "graphics/color.hpp"
#include "graphics/hud_layout.hpp"

namespace vandel::frame {

struct Vec2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vec2&) const = default;
};

// Columns and rows of squares the view shows at a map zoom level; levels above 3 show as 3.
std::pair<std::uint32_t, std::uint32_t> map_zoom_cells(std::uint32_t zoom_level);

struct ViewGeometry {
    kemu::graphics::Rect view;  // window pixels of the visible part of the map
    float tile = 0;             // pixels per square, at least 8
    Vec2 grid_origin;           // top-left of cell (0, 0): cell (8, 6) is centred in the view
    bool operator==(const ViewGeometry&) const = default;
};

// The geometry of a map area (the HUD layout's map rectangle) at a map zoom level.
ViewGeometry view_geometry(const kemu::graphics::Rect& map_area, std::uint32_t zoom_level);

// The camera offset in pixels of a player `progress` into a step in `direction`.
Vec2 camera_offset(std::uint8_t direction, float progress, float tile);

struct FrameCtx {
    std::vector<CreatureOverhead> overheads;
    std::vector<CreatureHit> creature_hits;
    kemu::graphics::HudLayout hud;
    kemu::graphics::Rect view;
    Vec2 scroll;  // minus the camera offset
    Vec2 window;  // inner width and height
    float tile = 0;
    Vec2 grid_origin;
    kemu::game::world::Position centre;
    std::uint8_t draw_from_floor = 0;
};

}  // namespace vandel::frame
