#pragma once
// Number conversions that never invoke undefined behaviour.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

namespace kemu::base {

// Float to integer, saturating at the target's range; NaN becomes 0.
template <std::integral T, std::floating_point F>
constexpr T saturating_cast(F value) {
    if (std::isnan(value)) return 0;
    // Compare in long double so the bounds themselves are exact.
    const long double v = value;
    if (v <= static_cast<long double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (v >= static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// Integer to integer, clamped to the target's range.
template <std::integral T, std::integral S>
constexpr T clamp_cast(S value) {
    if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// a + b, or nothing when it overflows.
template <std::integral T>
constexpr std::optional<T> checked_add(T a, T b) {
    T r{};
    if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
    return r;
}

// A number from outside (a message, a file) held within [lo, hi], and lo when hi < lo; none when it is not a
// finite number, so that it is refused rather than stored.
inline std::optional<float> finite_clamped(float value, float lo, float hi) {
    if (!std::isfinite(value)) return std::nullopt;
    return std::max(lo, std::min(value, hi));
}

// Whether [offset, offset + length) lies inside [0, size), written so that nothing can overflow.
constexpr bool range_fits(std::size_t offset, std::size_t length, std::size_t size) {
    return offset <= size && length <= size - offset;
}

}  // namespace kemu::base
