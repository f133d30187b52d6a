/*
 * Measures and paints either a piece of art or a substitute text, centring whichever is drawn.
 * Painting and picture reporting branch on whether art is present, while measuring lets an
 * explicit square size win over both.
 */
#include "ui/widgets/image.hpp"

#include <cmath>

#include "ui/text.hpp"

namespace kemu::ui::widgets::image {

namespace {
constexpr std::size_t FALLBACK_TOKEN = 88;
}

// The bounds are inclusive: 32 gives 16, 31 gives 12, 16 gives 12 and 15 gives 10.
std::int8_t fallback_size(float b) {
    if (b >= 32) return 16;
    if (b >= 16) return 12;
    return 10;
}

std::pair<float, float> ImageWidget::measure(const layout::MeasureCx& mcx) const {
    if (size) return {*size, *size};
    if (art) return {static_cast<float>(art->width), static_cast<float>(art->height)};
    const float px = scale::TextSize{10}.px();
    return {mcx.metrics->measure(fallback, px), mcx.metrics->line_height(px)};
}

std::vector<tree::ShownPicture> ImageWidget::pictures() const {
    if (!art) return {};
    return {tree::ShownPicture::art(art->width, art->height)};
}

void ImageWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    if (art) {
        const auto w = static_cast<float>(art->width), h = static_cast<float>(art->height);
        // Flooring keeps the offset whole: 32 px art in a 37 px box starts 2 px in. In a smaller
        // box the offset turns negative and the art overhangs, because it is not scaled.
        cx.art(*art, {r.x + std::floor((r.w - w) / 2), r.y + std::floor((r.h - h) / 2), w, h});
        return;
    }
    const scale::TextSize ts{fallback_size(size ? *size : r.h)};
    const float tw = cx.metrics.measure(fallback, ts.px());
    const float lh = cx.metrics.line_height(ts.px());
    cx.text_str(fallback, ts, false, cx.theme[FALLBACK_TOKEN], r.x + std::floor((r.w - tw) / 2),
                r.y + std::floor((r.h - lh) / 2));
}

}  // namespace kemu::ui::widgets::image
