#pragma once
// The gold mark of new content: a dot, or a frame laid over its parent, shown while the application says so.

#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets::new_marker {

// The 6 x 6 cut-corner dot in gold (token 54) with its top-left corner at (x, y).
void paint_dot(paint::PaintCx& cx, float x, float y);

struct MarkerWidget final : tree::Widget {
    bind::Prop<bool> visible{false};  // not yet evaluated: hidden
    bool ring = false;                   // a frame inside the rectangle instead of the dot

    std::string_view kind() const override { return "new_marker"; }
    std::uint8_t bind(AppRef app) override { return visible.eval(app) ? bind::REPAINT : bind::UNCHANGED; }
    void paint(paint::PaintCx& cx, const graphics::Rect& r) override;
};

struct NewMarker : Builder<NewMarker> {
    MarkerWidget widget;

    // A dot at the element's origin while `visible` says so.
    template <class F>
    static NewMarker dot(F visible) {
        NewMarker m;
        m.widget.visible = widgets::bound<bool>(std::move(visible));
        return m;
    }
    // A frame covering the parent exactly, anchored to its four edges (out of the parent's flow).
    template <class F>
    static NewMarker ring(F visible) {
        NewMarker m = dot(std::move(visible));
        m.widget.ring = true;
        m.common.layout.left = to_parent(Edge::Left);
        m.common.layout.top = to_parent(Edge::Top);
        m.common.layout.right = to_parent(Edge::Right);
        m.common.layout.bottom = to_parent(Edge::Bottom);
        return m;
    }
    operator Element() && { return Element::make(std::move(widget), std::move(common)); }
};

}  // namespace kemu::ui::widgets::new_marker
