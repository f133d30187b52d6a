#pragma once
// The vertical page list that replaces a tab strip from seven pages on: a filled column of 16-pixel rows, the
// current one light with black text.

#include "ui/widgets/label.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/tabs.hpp"

namespace kemu::ui::widgets::side_list {

struct SideList {
    // The column named `name`, one row keyed by index per label.
    static Element build(std::string_view name, std::vector<strings::Text> labels, tabs::CurrentFn current,
                         tabs::SelectFn select);
};

}  // namespace kemu::ui::widgets::side_list
