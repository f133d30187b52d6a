#include "ui/layout.hpp"

#include <cmath>
#include <cstdint>

#include "ui/scale.hpp"

namespace kemu::ui::layout {

float clamp(float v, std::optional<float> min, std::optional<float> max) {
    // fmin and fmax ignore a NaN operand: a NaN bound leaves v alone.
    if (max) v = std::fmin(v, *max);
    if (min) v = std::fmax(v, *min);
    return v;
}

float Layout::clamp_w(float v) const { return clamp(v, min_w, max_w); }
float Layout::clamp_h(float v) const { return clamp(v, min_h, max_h); }

namespace {
// floor(v) for edges well inside the 32-bit range, without a library call: every painted rectangle passes here.
bool fast_floor(float v, float& out) {
    if (!(v > -2.0e9f && v < 2.0e9f)) return false;  // also refuses NaN
    const auto i = static_cast<std::int32_t>(v);
    out = static_cast<float>(i - (v < static_cast<float>(i) ? 1 : 0));
    return true;
}
}  // namespace

Rect physical(const Rect& r, float s) {
    float left, top, right, bottom;
    if (fast_floor(r.x * s + 0.001f, left) && fast_floor(r.y * s + 0.001f, top) &&
        fast_floor((r.x + r.w) * s + 0.001f, right) && fast_floor((r.y + r.h) * s + 0.001f, bottom)) {
        return {left, top, right - left, bottom - top};
    }
    // Far out or not a number: the saturating rule.
    const scale::PixelRect p = scale::Scale{s}.snap(r);
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w), static_cast<float>(p.h)};
}

}  // namespace kemu::ui::layout
