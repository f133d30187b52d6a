#include "ui/widgets/side_list.hpp"

#include "ui/widgets/picture.hpp"

namespace kemu::ui::widgets::side_list {

namespace {
constexpr std::size_t SELECTED_FILL = 56, HOVER_FILL = 55, SELECTED_INK = 57;
}

void SideRow::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    if (selected.last.value_or(false)) cx.fill(r, cx.theme[SELECTED_FILL]);
    else if (cx.interaction.hovered) cx.fill(r, cx.theme[HOVER_FILL]);
}

std::optional<tokens::Srgb8> SideRow::ink(const tokens::Theme& theme) const {
    if (selected.last.value_or(false)) return theme[SELECTED_INK];
    return std::nullopt;
}

std::optional<Msg> SideRow::event(const input::WidgetEvent& e) { return picture::left_click(msg, e); }

Element SideList::build(std::string_view name, std::vector<strings::Text> labels, tabs::CurrentFn current,
                        tabs::SelectFn select) {
    flex::Column list = flex::Column{}.fill_background().size(Size::automatic(), Size::fill(1)).named(name);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto row = std::make_unique<SideRow>();
        row->msg = select(i);
        row->selected = tabs::is_current(current, i);
        Common c;
        c.layout.width = Size::fill(1);
        c.layout.height = Size::fixed(16);
        c.layout.pad[0] = 6;
        c.layout.pad[1] = 3;
        c.layout.pad[2] = 6;
        c.layout.pad[3] = 0;
        c.layout.gap = 6;
        c.layout.direction = layout::Direction::Row;
        c.key = id::Segment::key(std::to_string(i));
        c.children.push_back(label::Label::of(std::move(labels[i])));
        list = std::move(list).child(Element(std::move(c), std::move(row)));
    }
    return list;
}

}  // namespace kemu::ui::widgets::side_list
