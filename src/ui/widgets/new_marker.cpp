/*
 * Paints the mark in one gold tone, either as a frame inside the rectangle or as a dot built from
 * three fills, and paints nothing until the bound flag has evaluated to true.
 */
#include "ui/widgets/new_marker.hpp"

namespace kemu::ui::widgets::new_marker {

namespace {
constexpr std::size_t GOLD = 54;
}

void paint_dot(paint::PaintCx& cx, float x, float y) {
    const tokens::Srgb8 c = cx.theme[GOLD];
    cx.fill({x + 1, y, 4, 1}, c);
    cx.fill({x, y + 1, 6, 4}, c);
    cx.fill({x + 1, y + 5, 4, 1}, c);
}

void MarkerWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    if (!visible.value_or(false)) return;
    if (ring) cx.inset(r, cx.theme[GOLD], cx.theme[GOLD], 1);
    else paint_dot(cx, r.x, r.y);
}

}  // namespace kemu::ui::widgets::new_marker
