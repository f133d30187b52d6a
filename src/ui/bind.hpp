#pragma once
// Bound properties: a value a widget shows, either constant or read from the application every frame.

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "ui/app.hpp"

namespace kemu::ui::bind {

// Change levels a binding reports.
inline constexpr std::uint8_t UNCHANGED = 0, REPAINT = 1, RELAYOUT = 2, REBUILT = 3;

// Equality for change detection. Floats compare bit for bit, so a NaN equals itself and never reports a change
// on every frame (while 0.0 and -0.0 count as different values, which costs one repaint at most).
template <class T>
bool same_value(const T& a, const T& b) {
    if constexpr (std::floating_point<T>) {
        if constexpr (sizeof(T) == 4) return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
        else return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    } else {
        return a == b;
    }
}
template <class T>
bool same_value(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || same_value(*a, *b);
}

template <class T>
class Prop {
public:
    Prop(T constant) : m_last(std::move(constant)) {}  // NOLINT: implicit on purpose
    // Read from the application of type A every frame.
    template <class A, class F>
    static Prop bound(F f) {
        Prop p;
        p.m_read = [f = std::move(f)](AppRef app) -> T { return f(app.get<A>()); };
        return p;
    }
    // Read through a function of the application that already knows its type.
    static Prop from(std::function<T(AppRef)> read) {
        Prop p;
        p.m_read = std::move(read);
        return p;
    }

    // True when the value changed; a bound value always changes at its first evaluation.
    bool eval(AppRef app) {
        if (!m_read) return false;
        T v = m_read(app);
        if (m_last && same_value(*m_last, v)) return false;
        m_last = std::move(v);
        return true;
    }
    // The last value; a bound value before its first evaluation is a fault of the caller.
    const T& get() const { return *m_last; }
    // The last value, or none for a bound value not yet evaluated.
    const T* last() const { return m_last ? &*m_last : nullptr; }
    // The last value, or `unread` for a bound value not yet evaluated.
    T value_or(T unread) const { return m_last ? *m_last : std::move(unread); }
    // Replaces the last value (a widget's own edit shows at once); a bound value's next evaluation compares
    // against it.
    void set_cached(T v) { m_last = std::move(v); }

private:
    Prop() = default;
    std::optional<T> m_last;
    std::function<T(AppRef)> m_read;
};

}  // namespace kemu::ui::bind
