/*
 * Draws the minimap for picture code 1 and paints nothing for other codes, or while the position
 * or the minimap is missing.
 */
#include "client/app/minimap/minimap_painter.hpp"

#include <algorithm>

#include "client/app/minimap/draw_minimap.hpp"

namespace vandel::app::minimap {

void MinimapPainter::host(kemu::ui::paint::Canvas& canvas, std::uint32_t code, const kemu::graphics::Rect& rect) {
    if (code != 1 || !position || minimap == nullptr) return;
    // Summed as a signed int and clamped before narrowing, so floor 2 with offset -5 gives 0, not
    // a wrapped 253.
    const auto floor = static_cast<std::uint8_t>(std::clamp(std::int32_t{position->z} + floor_offset, 0, 15));
    static const mapmarks::MapMarks no_marks;
    draw_minimap(canvas, *minimap, *position, floor, rect, pan_x, zoom, pan_y, party, std::nullopt,
                 marks ? *marks : no_marks, mark_icons);
}

}  // namespace vandel::app::minimap
