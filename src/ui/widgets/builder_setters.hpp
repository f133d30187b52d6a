#pragma once
// What every widget builder shares: the element settings (`tree::Common`) and the setters that write them, and
// the reading of a binding function's application type from its parameter. A builder is a plain struct with a
// `common` field and its widget's own fields; its setters take it by value and return it, so calls chain, and
// its conversion into `tree::Element` moves both into the element.

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ui/bind.hpp"
#include "ui/tree.hpp"

namespace kemu::ui::widgets {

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

// A property bound to f, which reads the application through its first parameter.
template <class T, class F>
bind::Prop<T> bound(F f) {
    return bind::Prop<T>::template bound<app_arg_t<F>>(std::move(f));
}

// The setters of the element settings, for a builder `Self` with a `tree::Common common` field.
template <class Self>
struct BuilderSetters {
    // Converts the child into an element and appends it.
    Self child(tree::Element e) && {
        self().common.children.push_back(std::move(e));
        return std::move(self());
    }
    // The key as owned text; an unsigned number in decimal. Replaces an earlier key.
    Self keyed(std::string_view k) && {
        self().common.key = id::Segment::key(k);
        return std::move(self());
    }
    Self keyed(std::uint64_t k) && {
        self().common.key = id::Segment::key(static_cast<std::int64_t>(k));
        return std::move(self());
    }
    // A fixed name (a static text), as roots and named buttons carry.
    Self named(std::string_view static_name) && {
        self().common.key = id::Segment::name(static_name);
        return std::move(self());
    }
    Self tooltip_key(strings::Text tooltip, std::optional<strings::Text> lead = std::nullopt) && {
        self().common.tooltip = std::move(tooltip);
        self().common.tooltip_body = std::move(lead);
        return std::move(self());
    }
    Self width(layout::Size s) && {
        self().common.layout.width = s;
        return std::move(self());
    }
    Self height(layout::Size s) && {
        self().common.layout.height = s;
        return std::move(self());
    }
    Self with_layout(const layout::Layout& l) && {
        self().common.layout = l;
        return std::move(self());
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace kemu::ui::widgets
