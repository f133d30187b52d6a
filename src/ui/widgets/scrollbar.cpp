/*
 * Fills the track, then places a thumb whose length follows the visible share of the units and
 * whose offset follows the first one.
 */
#include "ui/widgets/scrollbar.hpp"

#include <algorithm>
#include <cmath>

namespace kemu::ui::widgets::scrollbar {
namespace {
constexpr std::size_t TRACK = 82, THUMB = 53;
}  // namespace

void paint_scrollbar(paint::PaintCx& cx, const graphics::Rect& rect, std::size_t first, std::size_t visible,
                     std::size_t total) {
    const auto [x, y, w, h] = rect;
    if (w > 0 && h > 0) cx.fill(rect, cx.theme[TRACK]);
    if (visible >= total) return;
    const auto v = static_cast<double>(std::min(visible, total));
    const auto t = static_cast<double>(total);
    const double H = h;
    // On a 100 px track, 10 of 100 units give 10 px, raised to 12.
    const double thumb = std::floor(std::min(H, std::max(v * H / t, double{MIN_THUMB})));
    const double range = std::max(t - v, 1.0);
    // A `first` past the end stops at the bottom.
    const double offset = std::floor(std::min(static_cast<double>(first), range) * (H - thumb) / range);
    if (w > 0 && thumb > 0) {
        cx.fill({x, y + static_cast<float>(offset), w, static_cast<float>(thumb)}, cx.theme[THUMB]);
    }
}

}  // namespace kemu::ui::widgets::scrollbar
