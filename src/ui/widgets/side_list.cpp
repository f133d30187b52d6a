/*
 * Builds the page list as one row per label, each carrying its own message and selected state.
 */
#include "ui/widgets/side_list.hpp"

namespace kemu::ui::widgets::side_list {

Element SideList::build(std::string_view name, std::vector<strings::Text> labels, tabs::CurrentFn current,
                        tabs::SelectFn select) {
    flex::Column column = flex::Column{}.fill_background().size(Size::automatic(), Size::fill(1)).named(name);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        list::ListRow row = list::ListRow::make().keyed(std::uint64_t{i}).child(label::Label::of(std::move(labels[i])));
        // `select` runs here for each row while the column is built, not when a row is clicked.
        row.widget.msg = select(i);
        row.widget.selected = tabs::is_current(current, i);
        column = std::move(column).child(std::move(row));
    }
    return column;
}

}  // namespace kemu::ui::widgets::side_list
