/*
 * Paints the strip and its thin dividers from theme tokens; dividers are ordinary child elements.
 */
#include "ui/widgets/toolbar.hpp"

namespace kemu::ui::widgets::toolbar {

void ToolbarWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    cx.fill(r, cx.theme[0]);
    cx.bevel(r, false, cx.theme[1], cx.theme[2], 2);
}

void SepWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) { cx.rule_v(cx.theme[52], r.x + 2, r.y, r.h); }

// Appends to the children, so the separator's place follows from the order of the builder calls.
Toolbar Toolbar::sep() && {
    tree::Common c;
    c.layout.width = layout::Size::fixed(5);
    c.layout.height = layout::Size::fill(1);
    common.children.push_back(Element::make(SepWidget{}, std::move(c)));
    return std::move(*this);
}

}  // namespace kemu::ui::widgets::toolbar
