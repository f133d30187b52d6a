#pragma once
// A framed box: the panel background with a one-pixel sunken frame inside its edge.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::group {

struct GroupWidget final : tree::Widget {
    std::string_view kind() const override { return "group"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

struct Group : Builder<Group> {
    operator Element() && { return Element::make(GroupWidget{}, std::move(common)); }
};

}  // namespace kemu::ui::widgets::group
