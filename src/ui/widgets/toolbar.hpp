#pragma once
// A toolbar: a bevelled strip holding rows of buttons and thin vertical separators.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::toolbar {

using tree::Element;

// Kind "toolbar": fill token 0 and a raised 2 px bevel in tokens 1 and 2; no hits of its own.
struct ToolbarWidget final : tree::Widget {
    std::string_view kind() const override { return "toolbar"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

// Kind "separator": a 1 px line in token 52, 2 px in from its left edge, over its full height.
struct SepWidget final : tree::Widget {
    std::string_view kind() const override { return "separator"; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

// Its children are rows of buttons or buttons, in order (`child`).
struct Toolbar : Builder<Toolbar> {
    // A separator 5 px wide that fills the toolbar's height.
    Toolbar sep() &&;
    Element build() && { return Element::make(ToolbarWidget{}, std::move(common)); }
    operator Element() && { return std::move(*this).build(); }  // NOLINT: a builder converts where an element goes
};

}  // namespace kemu::ui::widgets::toolbar
