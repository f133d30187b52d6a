#pragma once
// The vertical page list that replaces a tab strip from seven pages on: a filled column of 16-pixel rows, the
// current one light with black text.

#include "ui/widgets/label.hpp"
#include "ui/widgets/tabs.hpp"

namespace kemu::ui::widgets::side_list {

// One clickable row: light fill and black ink while selected, a hover fill otherwise.
struct SideRow final : tree::Widget {
    std::optional<Msg> msg;
    Bound<bool> selected;  // empty until the first evaluation: not selected

    std::string_view kind() const override { return "row"; }
    std::uint8_t bind(AppRef app) override { return selected.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
    std::optional<tokens::Srgb8> ink(const tokens::Theme& theme) const override;
    std::uint8_t hit() const override { return input::Solid; }
    std::optional<Msg> event(const input::WidgetEvent& e) override;
};

struct SideList {
    // The column named `name`, one row keyed by index per label.
    static Element build(std::string_view name, std::vector<strings::Text> labels, tabs::CurrentFn current,
                         tabs::SelectFn select);
};

}  // namespace kemu::ui::widgets::side_list
