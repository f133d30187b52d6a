/*
 * Builds a grid of clickable cells as rows inside one column, and draws the selection ring over
 * them. make_erased gives each cell its face and message, then stores in the GridWidget the column
 * count, cell size and gap it used. paint_over works out the selected cell's rectangle from those
 * numbers alone, without looking at the children, so they must stay equal to what the rows were
 * built with.
 */
#include "ui/widgets/grid.hpp"

#include <algorithm>
#include <cmath>

#include "ui/widgets/flex.hpp"

namespace kemu::ui::widgets::grid {

void CellWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    // 1. The raised card face.
    if (style == CellStyle::Raised) {
        cx.fill(r, cx.theme[cx.interaction.hovered ? 73 : 72]);
        cx.inset(r, cx.theme[1], cx.theme[2], 1);
    }
    // 2. A colour fills the cell.
    if (const auto* colour = std::get_if<tokens::Srgb8>(&face)) {
        // This covers the raised face as well. The return is needed because std::get below throws
        // when the face holds a colour.
        cx.fill(r, *colour);
        return;
    }
    // 3. A picture centred in it: an item 1 px in from every edge, art at its own size.
    const auto& pic = std::get<picture::Pic>(face).value;
    if (const auto* item = std::get_if<picture::Pic::Item>(&pic)) {
        // The side comes from the width alone: a cell 34 wide gets an item of 32, offset by 1.
        const float s = r.w - 2;
        cx.item(item->item_ref, {r.x + std::floor((r.w - s) / 2), r.y + std::floor((r.h - s) / 2), s, s});
    } else if (const auto* art = std::get_if<picture::Pic::Art>(&pic); art && *art) {
        const auto w = static_cast<float>((*art)->width), h = static_cast<float>((*art)->height);
        cx.art(**art, {r.x + std::floor((r.w - w) / 2), r.y + std::floor((r.h - h) / 2), w, h});
    }
}

std::vector<tree::ShownPicture> CellWidget::pictures() const {
    const auto* pic = std::get_if<picture::Pic>(&face);
    if (!pic) return {};
    if (const auto* item = std::get_if<picture::Pic::Item>(&pic->value)) return {tree::ShownPicture::item(item->item_ref)};
    if (const auto* art = std::get_if<picture::Pic::Art>(&pic->value); art && *art) {
        return {tree::ShownPicture::art((*art)->width, (*art)->height)};
    }
    return {};
}

std::optional<Msg> CellWidget::event(const input::WidgetEvent& e) {
    if (picture::is_left_click(e)) return msg;
    return std::nullopt;
}

void GridWidget::paint_over(paint::PaintCx& cx, const graphics::Rect& r) {
    const auto* k = selected.last();
    // Nothing selected, not read yet, or an index past the cells: no ring where no cell is.
    if (!k || !*k || **k >= count) return;
    const std::size_t i = **k;
    const float step = cell + gap;
    // With 4 columns, cells of 32 and a gap of 2, index 6 is column 2 of row 1, so its corner lies
    // at (68, 34) within the grid.
    const graphics::Rect c{r.x + static_cast<float>(i % columns) * step, r.y + static_cast<float>(i / columns) * step,
                           cell, cell};
    if (style == CellStyle::Flat) cx.inset(c, cx.theme[57], cx.theme[57], 1);
    cx.ring(c, cx.theme[54]);
}

Grid Grid::make_erased(std::string_view static_name, CellStyle style, std::size_t columns,
                       std::vector<CellFace> faces, float cell,
                       std::function<std::optional<std::size_t>(AppRef)> selected,
                       const std::function<Msg(std::size_t)>& message) {
    // 1. Gap and columns.
    const float gap = style == CellStyle::Flat ? 0.0f : 2.0f;
    // A column count of 0 becomes 1, which keeps the remainder below and the division in
    // paint_over from dividing by zero.
    const std::size_t per_row = std::max<std::size_t>(columns, 1);
    // 3-4. Cells keyed by index, in rows of per_row, the rows in one column.
    Element rows = flex::Column{}.gap(gap);
    std::optional<Element> open;
    const std::size_t count = faces.size();
    for (std::size_t i = 0; i < count; ++i) {
        tree::Common c;
        c.layout.width = layout::Size::fixed(cell);
        c.layout.height = layout::Size::fixed(cell);
        c.key = id::Segment::key(static_cast<std::int64_t>(i));
        if (!open) open = flex::Row{}.gap(gap);
        // message runs once per cell while the grid is built, not at the click; the cell keeps the
        // result.
        open->common.children.push_back(Element::make(CellWidget(message(i), std::move(faces[i]), style), std::move(c)));
        if ((i + 1) % per_row == 0) {
            rows.common.children.push_back(std::move(*open));
            open.reset();
        }
    }
    // Adds a last row that is not full: 7 cells in 3 columns close two rows in the loop and leave
    // one cell here.
    if (open) rows.common.children.push_back(std::move(*open));
    // 5. The grid holds the column and the selection.
    Grid g;
    g.common.key = id::Segment::name(static_name);
    g.common.layout.direction = layout::Direction::Column;
    g.common.children.push_back(std::move(rows));
    g.widget.selected = bind::Prop<std::optional<std::size_t>>::from(std::move(selected));
    g.widget.columns = per_row;
    g.widget.count = count;
    g.widget.cell = cell;
    g.widget.gap = gap;
    g.widget.style = style;
    return g;
}

}  // namespace kemu::ui::widgets::grid
