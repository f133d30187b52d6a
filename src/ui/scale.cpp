/*
 * Keeps a per-thread zoom for text sizes, and snaps logical rectangles to pixels edge by edge.
 */
#include "ui/scale.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"

namespace kemu::ui::scale {
namespace {

thread_local float TEXT_ZOOM = 1.0f;

std::int64_t snap_edge(float v, float s) {
    // The 0.001 lifts a product that float rounding left just under a whole number: 9.9995 snaps
    // to 10, not 9.
    return base::saturating_cast<std::int32_t>(std::floor(v * s + 0.001f));
}

// The edges arrive as 64-bit values, so subtracting two saturated ones cannot overflow before the
// clamp.
std::int32_t span(std::int64_t from, std::int64_t to) { return base::clamp_cast<std::int32_t>(to - from); }

}  // namespace

void set_text_zoom(float z) { TEXT_ZOOM = std::isfinite(z) ? std::min(std::max(z, 1.0f), 2.0f) : 1.0f; }

float text_zoom() { return TEXT_ZOOM; }

float TextSize::px() const { return static_cast<float>(size) * TEXT_ZOOM; }

PixelRect Scale::snap(const graphics::Rect& r) const {
    const std::int64_t left = snap_edge(r.x, factor);
    const std::int64_t top = snap_edge(r.y, factor);
    const std::int64_t right = snap_edge(r.x + r.w, factor);
    const std::int64_t bottom = snap_edge(r.y + r.h, factor);
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), span(left, right), span(top, bottom)};
}

}  // namespace kemu::ui::scale
