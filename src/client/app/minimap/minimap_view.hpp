#pragma once
// One map view of the minimap panel or the full map: its area on screen, the square at its middle, pixels per
// square and the floor shown, with the geometry that turns a screen point into a square or a map mark.

#include <cstdint>
#include <optional>

#include "client/mapmarks/map_marks.hpp"
#include "game/world.hpp"
#include "graphics/color.hpp"

namespace vandel::app::minimap {

struct MinimapView {
    kemu::graphics::Rect rect;
    std::int32_t centre_x = 0;
    std::int32_t centre_y = 0;
    float zoom = 1.0f;
    std::uint8_t floor = 7;

    // The square under a point inside the rectangle (edges included); none off the map's 0..65535.
    std::optional<kemu::game::world::Position> tile_at(float px, float py) const;
    // The last mark, in list order, whose icon holds the point (left and top edges included).
    std::optional<mapmarks::MapMark> mark_at(const mapmarks::MapMarks& marks, float px, float py) const;
};

}  // namespace vandel::app::minimap
