/*
 * Fills the whole rectangle first and draws the frame second, since the fill would cover it.
 */
#include "ui/widgets/group.hpp"

namespace kemu::ui::widgets::group {

void GroupWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.fill(r, cx.theme[3]);
    cx.inset(r, cx.theme[5], cx.theme[6], 1);
}

}  // namespace kemu::ui::widgets::group
