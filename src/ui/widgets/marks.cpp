/*
 * Paints the dot as rows of 4, 6, 6, 6, 6 and 4 px, which leaves out the corner pixels; an unknown
 * colour index paints as grey.
 */
#include "ui/widgets/marks.hpp"

namespace kemu::ui::widgets::marks {

void DotWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    const std::uint8_t i = colour.value_or(DOT_GREY);
    const tokens::Srgb8 c = cx.theme[i == DOT_GREEN ? 60 : i == DOT_RED ? 62 : 90];
    const float x = r.x, y = r.y;
    cx.fill({x + 1, y, 4, 1}, c);
    for (float row = 1; row <= 4; ++row) cx.fill({x, y + row, 6, 1}, c);
    cx.fill({x + 1, y + 5, 4, 1}, c);
}

}  // namespace kemu::ui::widgets::marks
