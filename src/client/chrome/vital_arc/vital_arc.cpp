/*
 * Rasterises the arc into coverage masks and works out how far apart two arcs must stand.
 * arc_masks evaluates arc_distance at each pixel centre, once as it is and once mirrored, and
 * takes body and frame from those two distances. circle_touch_factor leaves the masks aside and
 * walks the same shape in half-unit rows through arc_span.
 */
#include "client/chrome/vital_arc/vital_arc.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vandel::chrome::vital_arc {

float arc_distance(float x, float y) {
    const float d = std::hypot(x - 138.0f, y - 104.0f);
    // Each term is negative inside one limit, so the largest is negative only where all hold. At
    // (12, 104) d is 126 and the result -12, the middle of the ring.
    return std::max({d - 138.0f, 114.0f - d, x - arc_width, 4.0f - y, y - 204.0f});
}

std::uint32_t mask_width(float scale) { return static_cast<std::uint32_t>(std::ceil(arc_width * scale)) + 4; }

ArcMasks arc_masks(float scale) {
    ArcMasks out;
    const std::uint32_t w = mask_width(scale);
    const std::uint32_t h = static_cast<std::uint32_t>(std::ceil(arc_height * scale)) + 4;
    out.width = 4 * w;
    out.height = h;
    out.pixels.assign(std::size_t{out.width} * h * 4, 255);

    // Turns a distance in design units into a ramp one pixel wide: 0.5 on the edge, 1 from half a
    // pixel inside.
    const auto cov = [scale](float t) { return std::clamp(0.5f - t * scale, 0.0f, 1.0f); };
    const auto alpha = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::round(255.0f * v), 0.0f, 255.0f)); };
    for (std::uint32_t py = 0; py < h; ++py) {
        // Samples the pixel's centre and takes off the 2-pixel margin that the mask sizes include.
        const float y = (static_cast<float>(py) + 0.5f - 2.0f) / scale;
        for (std::uint32_t px = 0; px < w; ++px) {
            const float x = (static_cast<float>(px) + 0.5f - 2.0f) / scale;
            const float f = arc_distance(x, y);
            const float g = arc_distance(arc_width - x, y);
            // The body is the shape shrunk by one unit; the frame a band two units wide at its edge.
            const std::uint8_t values[4] = {alpha(cov(f + 1)), alpha(std::max(cov(f) - cov(f + 2), 0.0f)),
                                            alpha(cov(g + 1)), alpha(std::max(cov(g) - cov(g + 2), 0.0f))};
            for (std::uint32_t k = 0; k < 4; ++k) {
                out.pixels[(std::size_t{py} * out.width + k * w + px) * 4 + 3] = values[k];
            }
        }
    }
    return out;
}

namespace {

struct Span {
    float left;
    float right;
};

// The arc's horizontal extent at one design row: inside the outer circle, outside the inner one, and
// cut at the arc's 63-unit width.
std::optional<Span> arc_span(float y) {
    // The caller keeps y within 4 to 204, so dy stays within 100 and both roots are real. Row 104
    // spans 0 to 24; row 4 spans about 42.9 to 63, where the cut applies.
    const float dy = y - 104.0f;
    const float left = std::max(138.0f - std::sqrt(138.0f * 138.0f - dy * dy), 0.0f);
    const float right = std::fabs(dy) < 114.0f ? std::min(138.0f - std::sqrt(114.0f * 114.0f - dy * dy), 63.0f) : 63.0f;
    if (!(right > left)) return std::nullopt;
    return Span{left, right};
}

}  // namespace

float circle_touch_factor(float scale) {
    const float half_height = 104.0f * scale;
    float acc = 0.0f;
    for (int k = 0; k <= 415; ++k) {
        const float top = static_cast<float>(k) / 2.0f;
        const float bottom = static_cast<float>(k + 1) / 2.0f;
        const float y0 = std::max(top, 4.0f);
        const float y1 = std::min(bottom, 204.0f);
        if (y0 > y1) continue;
        std::optional<float> xmin, xmax;
        // The edges turn only at row 104, itself a boundary between half rows, so the two ends
        // hold the extremes.
        for (const float y : {y0, y1}) {
            if (const auto span = arc_span(y)) {
                xmin = xmin ? std::min(*xmin, span->left) : span->left;
                xmax = xmax ? std::max(*xmax, span->right) : span->right;
            }
        }
        if (!xmin || *xmax <= *xmin) continue;
        const float reach = (*xmax - 31.5f) * scale;
        // The arcs' middles stand 299 units apart at reach 1 (169 + 130 in health_mana_circles),
        // and each extends `reach` inwards. At scale 1 the widest row gives 63 / 299, about 0.21.
        acc = std::max(acc, 2.0f * reach / 299.0f);
        if (top * scale < half_height + 32.0f && bottom * scale > half_height) {
            // The nearer arc's offset is 130, hence the divisor. This bound decides for small
            // arcs: at scale 0.1 it gives (3.15 + 16) / 130, about 0.147, against 0.021 above.
            acc = std::max(acc, (reach + 16.0f) / 130.0f);
        }
    }
    return acc;
}

}  // namespace vandel::chrome::vital_arc
