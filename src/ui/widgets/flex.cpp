/*
 * Turns the row and column builders into elements sharing one widget type, which paints only an
 * optional background.
 */
#include "ui/widgets/flex.hpp"

namespace kemu::ui::widgets::flex {

namespace {
constexpr std::size_t PANEL_FILL = 3;

Element make(Common common, layout::Direction direction, bool column, bool fill) {
    // Direction and column flag must agree: the layout goes by the first, kind() by the second.
    common.layout.direction = direction;
    auto w = std::make_unique<Flex>();
    w->column = column;
    w->fill = fill;
    return Element(std::move(common), std::move(w));
}
}  // namespace

void Flex::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    if (fill) cx.fill(r, cx.theme[PANEL_FILL]);
}

Row::operator Element() && { return make(std::move(common), layout::Direction::Row, false, fill); }
Column::operator Element() && { return make(std::move(common), layout::Direction::Column, true, fill); }

}  // namespace kemu::ui::widgets::flex
