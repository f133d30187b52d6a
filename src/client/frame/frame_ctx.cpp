/*
 * Derives the view's size and place from the map area and zoom. The square size is settled first,
 * because the view and the grid origin are both built from it.
 */
#include "client/frame/frame_ctx.hpp"

#include <algorithm>
#include <cmath>

#include "game/motion.hpp"

namespace vandel::frame {

std::pair<std::uint32_t, std::uint32_t> map_zoom_cells(std::uint32_t zoom_level) {
    switch (std::min<std::uint32_t>(zoom_level, 3)) {
    case 0: return {15, 11};
    case 1: return {13, 9};
    case 2: return {11, 7};
    default: return {9, 5};
    }
}

ViewGeometry view_geometry(const kemu::graphics::Rect& map, std::uint32_t zoom_level) {
    const auto [cols_u, rows_u] = map_zoom_cells(zoom_level);
    const float cols = static_cast<float>(cols_u);
    const float rows = static_cast<float>(rows_u);
    ViewGeometry g;
    // A 960 x 700 area at zoom 0 gives min(64, 63.6), so 63 pixels. When the minimum of 8 applies,
    // the view can be larger than its area and stick out evenly on both sides.
    g.tile = std::max(std::floor(std::min(map.w / cols, map.h / rows)), 8.0f);
    g.view.w = g.tile * cols;
    g.view.h = g.tile * rows;
    g.view.x = std::floor((map.w - g.view.w) * 0.5f + map.x);
    g.view.y = std::floor((map.h - g.view.h) * 0.5f + map.y);
    // The centre of cell (8, 6) lies 8.5 and 6.5 squares from the grid's corner. At zoom 0 the
    // view's centre is 7.5 and 5.5 squares in, so the grid starts one square outside the view.
    g.grid_origin.x = std::floor(g.view.w * 0.5f + g.view.x - 8.5f * g.tile);
    g.grid_origin.y = std::floor(g.view.h * 0.5f + g.view.y - 6.5f * g.tile);
    return g;
}

Vec2 camera_offset(std::uint8_t direction, float progress, float tile) {
    const auto [x, y] = kemu::game::motion::walk_offset(direction, progress);
    return {x * tile, y * tile};
}

}  // namespace vandel::frame
