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
#include "ui/tree.hpp"

namespace kemu::ui::widgets {

using tree::Common;
using tree::Element;
using layout::Align;
using layout::Anchor;
using layout::Edge;
using layout::Justify;
using layout::Size;

// The application type a binding function reads: the parameter of `F::operator()`, without reference or const.
template <class F>
struct app_of;
template <class F, class R, class A>
struct app_of<R (F::*)(const A&) const> {
    using type = A;
};
template <class F>
using app_of_t = typename app_of<decltype(&F::operator())>::type;

// A property read from the application every frame through f, whose parameter names the application type.
template <class T, class F>
bind::Prop<T> bound_prop(F f) {
    return bind::Prop<T>::template bound<app_of_t<F>>(std::move(f));
}

// A function of the application with the last value it gave; empty until the first evaluation.
template <class T>
struct Bound {
    std::function<T(AppRef)> read;
    std::optional<T> last;

    template <class F>
    static Bound of(F f) {
        using A = app_of_t<F>;
        return Bound{[f = std::move(f)](AppRef app) -> T { return f(app.template get<A>()); }, std::nullopt};
    }
    // True when the value differs from the last one (always at the first evaluation).
    bool eval(AppRef app) {
        T v = read(app);
        if (last && bind::same_value(*last, v)) return false;
        last = std::move(v);
        return true;
    }
};

// A value that is either constant or read from the application every frame (with the last value cached).
template <class T>
struct ConstOrBound {
    T constant{};
    std::function<T(AppRef)> read;  // empty: the constant
    std::optional<T> last;          // the last value read; none before the first evaluation

    ConstOrBound(T c) : constant(std::move(c)) {}  // NOLINT: implicit on purpose
    template <class F>
    static ConstOrBound of(F f) {
        ConstOrBound c{T{}};
        using A = app_of_t<F>;
        c.read = [f = std::move(f)](AppRef app) -> T { return f(app.template get<A>()); };
        return c;
    }
    // True when a bound value changed (always at its first evaluation); a constant never changes.
    bool eval(AppRef app) {
        if (!read) return false;
        T v = read(app);
        if (last && bind::same_value(*last, v)) return false;
        last = std::move(v);
        return true;
    }
    // The value, or `unevaluated` for a bound value before its first evaluation.
    T get_or(T unevaluated) const {
        if (!read) return constant;
        return last ? *last : unevaluated;
    }
};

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
    B max_h(float v) && {
        common.layout.max_h = v;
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
    B clip(bool on = true) && {
        common.clip = on;
        return self();
    }
    // Paints as hovered (or not) whatever the pointer does.
    B hover(paint::Interaction forced) && {
        common.forced = forced;
        return self();
    }
    // 0 never a hit, 1 a normal hit, 2 a pass-through hit; replaces the widget's own answer.
    B hit(std::uint8_t kind) && {
        common.hittable = kind;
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
