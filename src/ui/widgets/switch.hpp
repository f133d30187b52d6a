#pragma once
// A view switch: an element whose only child is built again from the application state whenever a bound value
// changes and is left untouched otherwise. Windows use it for the parts of their tree whose shape follows the
// state (the page shown, a list of rows, a scroll position a hand-built list depends on). Everything inside
// the old child (scroll positions, popups it owns, text being edited) goes with it.
//
// The namespace is `switch_` because `switch` is a keyword.

#include <functional>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/bind.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::widgets::switch_ {

using tree::Element;

// Equality for deciding a rebuild. Floats compare bit for bit, also inside pairs, tuples, optionals and
// lists: a value that stays NaN is the same value, so it does not rebuild the child on every frame.
template <class T>
bool same(const T& a, const T& b);

namespace detail {
template <class T>
struct Same {
    static bool eq(const T& a, const T& b) { return bind::same_value(a, b); }
};
template <class T>
struct Same<std::optional<T>> {
    static bool eq(const std::optional<T>& a, const std::optional<T>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || same(*a, *b);
    }
};
template <class A, class B>
struct Same<std::pair<A, B>> {
    static bool eq(const std::pair<A, B>& a, const std::pair<A, B>& b) {
        return same(a.first, b.first) && same(a.second, b.second);
    }
};
template <class... Ts>
struct Same<std::tuple<Ts...>> {
    static bool eq(const std::tuple<Ts...>& a, const std::tuple<Ts...>& b) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (same(std::get<I>(a), std::get<I>(b)) && ...);
        }(std::index_sequence_for<Ts...>{});
    }
};
template <class T>
struct Same<std::vector<T>> {
    static bool eq(const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same(a[i], b[i])) return false;
        }
        return true;
    }
};
}  // namespace detail

template <class T>
bool same(const T& a, const T& b) {
    return detail::Same<T>::eq(a, b);
}

// Kind "switch". Its child is made on the first structure pass and again on each pass whose value differs.
template <class T>
struct SwitchWidget final : tree::Widget {
    std::function<T(AppRef)> value;
    std::function<Element(AppRef)> build;
    std::optional<T> last;

    std::string_view kind() const override { return "switch"; }
    bool structural() const override { return true; }
    std::optional<std::vector<tree::Child>> structure(AppRef app, const std::vector<id::Segment>&) override {
        T v = value(app);
        if (last && same(*last, v)) return std::nullopt;
        last = std::move(v);
        std::vector<tree::Child> out;
        out.push_back(tree::Child::make(build(app)));  // mounted fresh: the old child is never kept
        return out;
    }
};

struct Switch {
    // `value` and `build` read the application of type A. The switch takes its child's size.
    template <class A, class V, class B>
    static Element bound(V value, B build) {
        using T = std::decay_t<std::invoke_result_t<V&, const A&>>;
        SwitchWidget<T> w;
        w.value = [f = std::move(value)](AppRef app) -> T { return f(app.get<A>()); };
        w.build = [f = std::move(build)](AppRef app) -> Element { return f(app.get<A>()); };
        return Element::make(std::move(w));
    }
};

}  // namespace kemu::ui::widgets::switch_
