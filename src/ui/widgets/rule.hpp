#pragma once
// A thin separator line. It has no size of its own: users give it a height of 1 and a width.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::rule {

struct RuleWidget final : tree::Widget {
    bool strong = false;  // the brighter line (token 80) instead of token 52

    std::string_view kind() const override { return "rule"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override {
        cx.line(r, cx.theme[strong ? 80 : 52]);
    }
};

struct Rule : Builder<Rule> {
    bool strong = false;

    Rule make_strong(bool on = true) && {
        strong = on;
        return self();
    }
    operator Element() && {
        RuleWidget w;
        w.strong = strong;
        return Element::make(std::move(w), std::move(common));
    }
};

}  // namespace kemu::ui::widgets::rule
