/*
 * Answers what lies under a screen point: squares come from the distance to the rectangle's
 * middle, marks from testing the icon rectangles that placed_marks lays out for the same view.
 */
#include "client/app/minimap/minimap_view.hpp"

#include <cmath>

namespace vandel::app::minimap {

std::optional<kemu::game::world::Position> MinimapView::tile_at(float px, float py) const {
    if (!(rect.x <= px && px <= rect.x + rect.w && rect.y <= py && py <= rect.y + rect.h)) return std::nullopt;
    // Halves round away from zero, as every rule of the view does.
    const double column = centre_x + std::round((px - (rect.x + rect.w / 2)) / zoom);
    // At zoom 4 and centre 1000, a point 10 pixels below the middle gives 2.5, rounded to 3, so
    // row 1003.
    const double row = centre_y + std::round((py - (rect.y + rect.h / 2)) / zoom);
    // Checked while still double, because converting an out-of-range value to uint16_t is
    // undefined.
    if (column < 0 || column > 65535 || row < 0 || row > 65535) return std::nullopt;
    return kemu::game::world::Position{static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row), floor};
}

std::optional<mapmarks::MapMark> MinimapView::mark_at(const mapmarks::MapMarks& marks, float px, float py) const {
    if (!(rect.x <= px && px < rect.x + rect.w && rect.y <= py && py < rect.y + rect.h)) return std::nullopt;
    std::optional<mapmarks::MapMark> found;
    for (const auto& placed : mapmarks::placed_marks(marks, floor, rect, centre_x, centre_y, zoom)) {
        const auto& r = placed.icon;
        // The loop goes on after a hit, since stopping there would return the earlier of two
        // overlapping marks.
        if (r.x <= px && px < r.x + r.w && r.y <= py && py < r.y + r.h) found = placed.mark;
    }
    return found;
}

}  // namespace vandel::app::minimap
