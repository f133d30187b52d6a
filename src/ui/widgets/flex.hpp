#pragma once
// Rows and columns: containers whose children the layout passes place along one axis. The widget only names
// its axis and, when asked, fills its rectangle with the panel background.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::flex {

struct Flex final : tree::Widget {
    bool column = false;
    bool fill = false;  // paint the background (token 3)

    std::string_view kind() const override { return column ? "column" : "row"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

struct Row : Builder<Row> {
    bool fill = false;

    Row fill_background(bool on = true) && {
        fill = on;
        return self();
    }
    // The axis is set here whatever the builder held.
    operator Element() &&;
};

struct Column : Builder<Column> {
    bool fill = false;

    Column fill_background(bool on = true) && {
        fill = on;
        return self();
    }
    operator Element() &&;
};

}  // namespace kemu::ui::widgets::flex
