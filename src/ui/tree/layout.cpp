#include "ui/layout.hpp"

#include <algorithm>
#include <cmath>

#include "ui/scale.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::tree {

using layout::Align;
using layout::Direction;
using layout::Justify;
using layout::Size;

namespace {

// One algorithm for rows and columns: the main axis is x for a row, y for a column.
struct Axis {
    bool row;
    const Size& main(const layout::Layout& l) const { return row ? l.width : l.height; }
    const Size& cross(const layout::Layout& l) const { return row ? l.height : l.width; }
    std::optional<float> main_min(const layout::Layout& l) const { return row ? l.min_w : l.min_h; }
    std::optional<float> main_max(const layout::Layout& l) const { return row ? l.max_w : l.max_h; }
    float main(std::pair<float, float> s) const { return row ? s.first : s.second; }
    float cross(std::pair<float, float> s) const { return row ? s.second : s.first; }
};

bool fills(const Size& s) { return s.tag == Size::Tag::Fill || s.tag == Size::Tag::Fraction; }

// How far an anchored child reaches from its parent's start edge along one axis, when it stands against the
// parent's own edges (offset from the start, its size, offset from the end) or steps aside after an earlier
// sibling whose reach is in `reached`; 0 when it is placed otherwise (on a sibling, centred, or by fraction).
struct Reach {
    const std::optional<layout::Anchor>& lo;
    const std::optional<layout::Anchor>& hi;
    const std::optional<layout::Anchor>& not_before;
    layout::Edge lo_edge, hi_edge;
};

struct Reached {
    std::string_view key;
    float start = 0, far = 0;  // where the child starts and how far it reaches, from the parent's start
};

// The child's start (0 when it stands against the far edge alone) and reach.
std::pair<float, float> reach(const Reach& r, float size, const std::vector<Reached>& reached) {
    const bool lo = r.lo && !r.lo->target && r.lo->edge == r.lo_edge;
    const bool hi = r.hi && !r.hi->target && r.hi->edge == r.hi_edge;
    if (!lo && !hi) return {0, 0};
    float start = lo ? r.lo->offset : 0;
    if (lo && r.not_before && r.not_before->target) {
        for (const Reached& s : reached) {
            if (s.key != *r.not_before->target) continue;
            const bool near_edge = r.not_before->edge == r.lo_edge;
            start = std::fmax(start, (near_edge ? s.start : s.far) + r.not_before->offset);
        }
    }
    return {start, start + size + (hi ? r.hi->offset : 0)};
}

}  // namespace

std::pair<float, float> Ui::measure(NodeId id) {
    // 1. Children first; 2. their content size by direction (only flow children count).
    // Measuring cannot change the tree, so the child list is read in place.
    const std::vector<NodeId>& children = node(id).children;
    const layout::Layout& l = node(id).layout;
    float cw = 0, ch = 0;
    std::size_t n = 0;
    const Axis axis{l.direction == Direction::Row};
    float main_sum = 0;
    // What the anchored children need of this node's rectangle, when it hugs them (keys with their reach).
    float hug_w = 0, hug_h = 0;
    std::vector<Reached> reached_x, reached_y;
    for (NodeId c : children) {
        const std::pair<float, float> s = measure(c);
        const Node& cn = node(c);
        const layout::Layout& cl = cn.layout;
        if (cl.anchored()) {
            if (!l.hug) continue;
            const auto x = reach({cl.left, cl.right, cl.not_before_x, layout::Edge::Left, layout::Edge::Right}, s.first,
                                 reached_x);
            const auto y = reach({cl.top, cl.bottom, cl.not_before_y, layout::Edge::Top, layout::Edge::Bottom}, s.second,
                                 reached_y);
            hug_w = std::fmax(hug_w, x.second);
            hug_h = std::fmax(hug_h, y.second);
            if (cn.key) {
                reached_x.push_back({cn.key->text(), x.first, x.second});
                reached_y.push_back({cn.key->text(), y.first, y.second});
            }
            continue;
        }
        ++n;
        if (l.direction == Direction::Stack) {
            cw = std::fmax(cw, s.first);
            ch = std::fmax(ch, s.second);
        } else {
            const float contribution = fills(axis.main(cl)) ? axis.main_min(cl).value_or(0) : axis.main(s);
            main_sum += contribution;
            if (axis.row) ch = std::fmax(ch, s.second);
            else cw = std::fmax(cw, s.first);
        }
    }
    if (l.direction != Direction::Stack) {
        const float gaps = n > 0 ? static_cast<float>(n - 1) * l.gap : 0;
        (axis.row ? cw : ch) = main_sum + gaps;
    }
    // 3. The widget's own size; 4. the rules and bounds.
    Node& self = node_mut(id);
    const auto [ow, oh] = self.widget->measure(measure_cx());
    const float w = l.width.tag == Size::Tag::Fixed ? l.width.value : std::fmax(std::fmax(cw, ow) + l.pad[0] + l.pad[2], hug_w);
    const float h = l.height.tag == Size::Tag::Fixed ? l.height.value : std::fmax(std::fmax(ch, oh) + l.pad[1] + l.pad[3], hug_h);
    self.size = {l.clamp_w(w), l.clamp_h(h)};
    return self.size;
}

void Ui::arrange(NodeId id, const Rect& r) {
    Node& self = node_mut(id);
    self.rect = r;
    const layout::Layout& l = self.layout;
    const auto e = self.widget->extra_pad();
    const Rect content{r.x + l.pad[0] + e[0], r.y + l.pad[1] + e[1],
                       std::fmax(0.0f, r.w - (l.pad[0] + e[0]) - (l.pad[2] + e[2])),
                       std::fmax(0.0f, r.h - (l.pad[1] + e[1]) - (l.pad[3] + e[3]))};
    // This node's placements live at the end of the shared scratch list, from `begin` on; arranging can only
    // change rectangles, so the child list is read in place.
    const std::vector<NodeId>& children = self.children;
    const std::size_t begin = m_placed.size();
    // 1. Flow children by direction.
    if (l.direction == Direction::Stack) {
        const auto size = [](const Size& s, float measured, float avail) {
            switch (s.tag) {
                case Size::Tag::Fixed: return s.value;
                case Size::Tag::Auto: return measured;
                case Size::Tag::Fill: return avail;
                case Size::Tag::Fraction: return s.value * avail;
            }
            return measured;
        };
        for (NodeId c : children) {
            const Node& cn = node(c);
            if (cn.layout.anchored()) continue;
            m_placed.emplace_back(c, Rect{content.x, content.y, size(cn.layout.width, cn.size.first, content.w),
                                          size(cn.layout.height, cn.size.second, content.h)});
        }
    } else {
        arrange_flex(self, content);
    }
    // 2. Anchored children, each once, in child order.
    std::vector<NodeId> visiting;
    for (NodeId c : children) {
        if (node(c).layout.anchored()) resolve_anchor(c, r, children, begin, visiting);
    }
    // 3. Then their own children; each recursion leaves the list as it found it.
    const std::size_t end = m_placed.size();
    for (std::size_t i = begin; i < end; ++i) {
        const auto [child, rect] = m_placed[i];
        arrange(child, rect);
    }
    m_placed.resize(begin);
}

void Ui::arrange_flex(const Node& n, const Rect& content) {
    const layout::Layout& l = n.layout;
    const Axis axis{l.direction == Direction::Row};
    const float avail = axis.row ? content.w : content.h;
    const float cross_avail = axis.row ? content.h : content.w;
    const std::size_t begin = m_placed.size();
    // 1. Main sizes of fixed, automatic and fractional children (kept in the rectangle's x until placed).
    float sum = 0, weights = 0;
    for (NodeId c : n.children) {
        const Node& cn = node(c);
        if (cn.layout.anchored()) continue;
        const Size& s = axis.main(cn.layout);
        float main = 0;
        if (s.tag == Size::Tag::Fraction) {
            main = layout::clamp(s.value * avail, axis.main_min(cn.layout), axis.main_max(cn.layout));
        } else if (s.tag == Size::Tag::Fill) {
            weights += s.value;
        } else {
            main = axis.main(cn.size);
        }
        sum += main;
        m_placed.emplace_back(c, Rect{main, 0, 0, 0});
    }
    const std::size_t count = m_placed.size() - begin;
    const float gaps = count > 0 ? static_cast<float>(count - 1) * l.gap : 0;
    // 2. Free space to the fill children by weight, or else by justify.
    float start = 0, spacing = 0;
    if (weights > 0) {
        const float free = std::fmax(0.0f, avail - (sum + gaps));
        for (std::size_t i = begin; i < m_placed.size(); ++i) {
            const Node& cn = node(m_placed[i].first);
            const Size& s = axis.main(cn.layout);
            if (s.tag == Size::Tag::Fill) {
                m_placed[i].second.x =
                    layout::clamp(s.value * free / weights, axis.main_min(cn.layout), axis.main_max(cn.layout));
            }
        }
    } else {
        const float left = std::fmax(0.0f, avail - (gaps + sum));
        switch (l.justify) {
            case Justify::Start: break;
            case Justify::Center: start = left * 0.5f; break;
            case Justify::End: start = left; break;
            case Justify::SpaceBetween:
                if (count > 1) spacing = left / static_cast<float>(count - 1);
                break;
        }
    }
    // 3. Cross sizes and offsets, then the walk along the main axis.
    float pos = start;
    for (std::size_t i = begin; i < m_placed.size(); ++i) {
        const Node& cn = node(m_placed[i].first);
        const float main = m_placed[i].second.x;
        const Size& s = axis.cross(cn.layout);
        float cross = 0;
        switch (s.tag) {
            case Size::Tag::Fixed: cross = s.value; break;
            case Size::Tag::Fill: cross = cross_avail; break;
            case Size::Tag::Fraction: cross = s.value * cross_avail; break;
            case Size::Tag::Auto: cross = l.align == Align::Stretch ? cross_avail : axis.cross(cn.size); break;
        }
        float offset = 0;
        if (l.align == Align::Center) offset = (cross_avail - cross) * 0.5f;
        else if (l.align == Align::End) offset = cross_avail - cross;
        m_placed[i].second = axis.row ? Rect{content.x + pos, content.y + offset, main, cross}
                                      : Rect{content.x + offset, content.y + pos, cross, main};
        pos += main + l.gap + spacing;
    }
}

Rect Ui::resolve_anchor(NodeId id, const Rect& base, const std::vector<NodeId>& siblings, std::size_t placed_from,
                        std::vector<NodeId>& visiting) {
    for (std::size_t i = placed_from; i < m_placed.size(); ++i) {
        if (m_placed[i].first == id) return m_placed[i].second;
    }
    if (std::find(visiting.begin(), visiting.end(), id) != visiting.end()) return {base.x, base.y, 0, 0};
    visiting.push_back(id);
    const layout::Layout l = node(id).layout;
    const std::pair<float, float> measured = node(id).size;
    // Each anchor slot becomes a coordinate on its target.
    const auto coord = [&](const std::optional<layout::Anchor>& a, bool subtract) -> std::optional<float> {
        if (!a) return std::nullopt;
        Rect t = base;
        if (a->target) {
            for (NodeId s : siblings) {
                const Node& sn = node(s);
                if (sn.key && sn.key->text() == *a->target) {
                    t = resolve_anchor(s, base, siblings, placed_from, visiting);
                    break;
                }
            }
        }
        float v = 0;
        switch (a->edge) {
            case layout::Edge::Left: v = t.x; break;
            case layout::Edge::Right: v = t.x + t.w; break;
            case layout::Edge::Top: v = t.y; break;
            case layout::Edge::Bottom: v = t.y + t.h; break;
            case layout::Edge::CenterX: v = t.x + t.w * 0.5f; break;
            case layout::Edge::CenterY: v = t.y + t.h * 0.5f; break;
        }
        return subtract ? v - a->offset : v + a->offset;
    };
    const auto left = coord(l.left, false), right = coord(l.right, true), cx = coord(l.center_x, false);
    const auto top = coord(l.top, false), bottom = coord(l.bottom, true), cy = coord(l.center_y, false);
    const auto size = [](const Size& s, float measured, float avail) {
        if (s.tag == Size::Tag::Fraction) return s.value * avail;
        if (s.tag == Size::Tag::Fixed) return s.value;
        return measured;
    };
    float w = size(l.width, measured.first, base.w);
    float h = size(l.height, measured.second, base.h);
    const auto place = [](std::optional<float> lo, std::optional<float> hi, std::optional<float> mid, float origin,
                          float& extent) {
        if (lo) {
            if (hi) extent = std::fmax(0.0f, *hi - *lo);
            return *lo;
        }
        if (hi) return *hi - extent;
        if (mid) return *mid - extent * 0.5f;
        return origin;
    };
    float x = place(left, right, cx, base.x, w);
    float y = place(top, bottom, cy, base.y, h);
    // Stepping aside is only ever after a sibling that is there.
    const auto least_of = [&](const std::optional<layout::Anchor>& a) -> std::optional<float> {
        if (!a || !a->target) return std::nullopt;
        const bool there = std::any_of(siblings.begin(), siblings.end(), [&](NodeId s) {
            const Node& sn = node(s);
            return sn.key && sn.key->text() == *a->target;
        });
        return there ? coord(a, false) : std::nullopt;
    };
    // A child held at both edges that steps aside keeps its far edge and narrows.
    if (const auto least = least_of(l.not_before_x); least && *least > x) {
        if (left && right) w = std::fmax(0.0f, *right - *least);
        x = *least;
    }
    if (const auto least = least_of(l.not_before_y); least && *least > y) {
        if (top && bottom) h = std::fmax(0.0f, *bottom - *least);
        y = *least;
    }
    const Rect result{x, y, l.clamp_w(w), l.clamp_h(h)};
    visiting.pop_back();
    m_placed.emplace_back(id, result);
    return result;
}

void Ui::layout_one(std::size_t i) {
    RootEntry& entry = m_roots[i];
    const auto [w, h] = measure(entry.node);
    const float s = scale > 0 ? scale : 1;  // a zero or negative scale would divide by zero
    const Rect V{viewport.x / s, viewport.y / s, viewport.w / s, viewport.h / s};
    const Rect A{center_area.x / s, center_area.y / s, center_area.w / s, center_area.h / s};
    const auto fit = [](float v, float origin, float extent, float size) {
        return std::fmax(std::fmin(v, origin + extent - size), origin);
    };
    const layout::RootPlacement& p = entry.placement;
    using Tag = layout::RootPlacement::Tag;
    Rect r;
    Tag tag = p.tag;
    if (tag == Tag::None && entry.kind.tag == RootKind::Tag::Base) {
        r = V;
    } else if (tag == Tag::None || tag == Tag::Center || tag == Tag::ScreenCenter || tag == Tag::TopCenter) {
        float cx, cy;
        if (tag == Tag::TopCenter) {
            cx = A.x + (A.w - w) * 0.5f;
            cy = A.y + p.p.x;
        } else if (tag == Tag::None && entry.position) {
            cx = entry.position->first;
            cy = entry.position->second;
        } else if (tag != Tag::ScreenCenter && A.w >= w && A.h >= h) {
            cx = A.x + (A.w - w) * 0.5f;
            cy = A.y + (A.h - h) * 0.5f;
        } else {
            cx = V.x + (V.w - w) * 0.5f;
            cy = V.y + (V.h - h) * 0.5f;
        }
        const float px = cx + entry.offset.first, py = cy + entry.offset.second;
        // A root that overhangs may pass the viewport's left and bottom edges, never its right or top one: the
        // right end of its title strip, where its close control stands, stays inside the viewport, and a
        // place remembered in a larger window is clamped so again.
        const float keep_w = entry.overhangs ? std::fmin(w, OVERHANG_KEEP_W) : w;
        const float keep_h = entry.overhangs ? std::fmin(h, OVERHANG_KEEP_H) : h;
        const float x = entry.overhangs ? std::fmax(std::fmin(px, V.x + V.w - w), V.x + keep_w - w) : fit(px, V.x, V.w, w);
        const float y = entry.overhangs ? std::fmax(std::fmin(py, V.y + V.h - keep_h), V.y) : fit(py, V.y, V.h, h);
        // The stored offset never points outside the viewport.
        if (V.w > 0 && V.h > 0) {
            if (x != px) entry.offset.first = x - cx;
            if (y != py) entry.offset.second = y - cy;
        }
        r = {x, y, w, h};
    } else if (tag == Tag::At) {
        r = p.p;
        // A window, and a root that takes its size from its contents (Layout::hug), keep the rectangle's as their
        // least: a window grows with its title strip and its texts wherever it is placed.
        const Node& n = node(entry.node);
        if (n.layout.hug || n.widget->kind() == "window") r = {p.p.x, p.p.y, std::fmax(p.p.w, w), std::fmax(p.p.h, h)};
    } else if (tag == Tag::TopStrip) {
        r = {V.x, V.y, V.w, h};
    } else if (tag == Tag::TopRight) {
        r = {std::fmax(std::fmin(V.x + V.w - p.p.x - w, V.x + V.w - w), V.x),
             std::fmax(std::fmin(V.y + V.h - h, V.y + p.p.x), V.y), w, h};
    } else {  // Below
        const float x = p.flag ? p.p.x + p.p.w - w : p.p.x;
        const float y = p.p.y + p.p.h + 2.0f;
        r = {fit(x, V.x, V.w, w), fit(y, V.y, V.h, h), w, h};
    }
    arrange(entry.node, r);
    m_roots[i].change = 0;
}

}  // namespace kemu::ui::tree
