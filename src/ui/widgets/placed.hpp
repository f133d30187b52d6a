#pragma once
// An element pinned to a rectangle of its parent: its left and top edges at the rectangle's corner and its
// size fixed to the rectangle's, for panels laid out from a table of places rather than by rows and columns.

#include "graphics/color.hpp"
#include "ui/tree/tree.hpp"
#include "ui/widgets/builder.hpp"

namespace kemu::ui::widgets {

inline tree::Element placed(tree::Element e, float x, float y, float w, float h) {
    e.common.layout.left = to_parent(layout::Edge::Left, x);
    e.common.layout.top = to_parent(layout::Edge::Top, y);
    e.common.layout.width = layout::Size::fixed(w);
    e.common.layout.height = layout::Size::fixed(h);
    return e;
}

inline tree::Element placed(tree::Element e, const graphics::Rect& r) { return placed(std::move(e), r.x, r.y, r.w, r.h); }

// The same with the rectangle's size as the least: the element grows to what its content needs (its text at a
// larger text size), and a parent that hugs its children (Layout::hug) grows with it.
inline tree::Element placed_at_least(tree::Element e, float x, float y, float w, float h) {
    e = placed(std::move(e), x, y, w, h);
    e.common.layout.width = layout::Size::automatic();
    e.common.layout.height = layout::Size::automatic();
    e.common.layout.min_w = w;
    e.common.layout.min_h = h;
    return e;
}

// An element pinned with its left and top edges at (x, y) of its parent, keeping its own size.
inline tree::Element pinned(tree::Element e, float x, float y) {
    e.common.layout.left = to_parent(layout::Edge::Left, x);
    e.common.layout.top = to_parent(layout::Edge::Top, y);
    return e;
}

}  // namespace kemu::ui::widgets
