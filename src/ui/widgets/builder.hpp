#pragma once
// What every widget builder shares: the element settings (`Common`) and the chainable setters that write them.
// A builder is a plain value: each setter takes it as an rvalue, changes one setting and returns it, and the
// builder becomes an `Element` by its conversion (given to `child` of a parent, or converted by the caller).
// Derived builders add their widget's own fields and their conversion `operator Element() &&`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::widgets {

using tree::Common;
using tree::Element;
using layout::Align;
using layout::Anchor;
using layout::Edge;
using layout::Justify;
using layout::Size;

// The application type a binding function reads: its first parameter without reference and const.
template <class F>
struct app_arg : app_arg<decltype(&std::remove_cvref_t<F>::operator())> {};
template <class C, class R, class A, class... Rest>
struct app_arg<R (C::*)(A, Rest...) const> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A, class... Rest>
struct app_arg<R (C::*)(A, Rest...) const noexcept> {
    using type = std::remove_cvref_t<A>;
};
template <class C, class R, class A, class... Rest>
struct app_arg<R (C::*)(A, Rest...)> {
    using type = std::remove_cvref_t<A>;
};
template <class R, class A, class... Rest>
struct app_arg<R (*)(A, Rest...)> {
    using type = std::remove_cvref_t<A>;
};
template <class F>
using app_arg_t = typename app_arg<F>::type;

// A property read from the application every frame through f, whose first parameter names the application type.
template <class T, class F>
bind::Prop<T> bound(F f) {
    return bind::Prop<T>::template bound<app_arg_t<F>>(std::move(f));
}

// The shared builder operations and the setters of single `Common` fields.
template <class B>
struct Builder {
    Common common;

    B child(Element e) && {
        common.children.push_back(std::move(e));
        return self();
    }
    // The key as text: a string as given, an unsigned integer in decimal without padding; replaces an earlier key.
    B keyed(std::string_view k) && {
        common.key = id::Segment::key(k);
        return self();
    }
    B keyed(std::uint64_t k) && {
        common.key = id::Segment::key(std::to_string(k));
        return self();
    }
    // A fixed name (static text), as roots and named parts use.
    B named(std::string_view static_name) && {
        common.key = id::Segment::name(static_name);
        return self();
    }
    B tooltip_key(strings::Text title, std::optional<strings::Text> lead = std::nullopt) && {
        common.tooltip = std::move(title);
        common.tooltip_body = std::move(lead);
        return self();
    }
    B width(Size s) && {
        common.layout.width = s;
        return self();
    }
    B height(Size s) && {
        common.layout.height = s;
        return self();
    }
    B size(Size w, Size h) && {
        common.layout.width = w;
        common.layout.height = h;
        return self();
    }
    B min_w(float v) && {
        common.layout.min_w = v;
        return self();
    }
    B min_h(float v) && {
        common.layout.min_h = v;
        return self();
    }
    B max_w(float v) && {
        common.layout.max_w = v;
        return self();
    }
    B padding(float left, float top, float right, float bottom) && {
        common.layout.pad[0] = left;
        common.layout.pad[1] = top;
        common.layout.pad[2] = right;
        common.layout.pad[3] = bottom;
        return self();
    }
    B gap(float g) && {
        common.layout.gap = g;
        return self();
    }
    B align(Align a) && {
        common.layout.align = a;
        return self();
    }
    B justify(Justify j) && {
        common.layout.justify = j;
        return self();
    }
    B left(Anchor a) && {
        common.layout.left = a;
        return self();
    }
    B right(Anchor a) && {
        common.layout.right = a;
        return self();
    }
    B top(Anchor a) && {
        common.layout.top = a;
        return self();
    }
    B bottom(Anchor a) && {
        common.layout.bottom = a;
        return self();
    }
    // 0 never a hit, 1 a normal hit, 2 a pass-through hit; replaces the widget's own answer.
    B hit(std::uint8_t kind) && {
        common.hittable = kind;
        return self();
    }
    // Replaces every layout setting at once.
    B with_layout(const layout::Layout& l) && {
        common.layout = l;
        return self();
    }
    B move_handle(bool on = true) && {
        common.drags_root = on;
        return self();
    }

protected:
    B self() { return std::move(static_cast<B&>(*this)); }
};

// Anchor helpers: a line of the parent (or of the sibling keyed `target`) plus an offset.
inline Anchor to_parent(Edge edge, float offset = 0) { return Anchor{std::nullopt, offset, edge}; }

}  // namespace kemu::ui::widgets
