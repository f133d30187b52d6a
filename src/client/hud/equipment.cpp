/*
 * Computes how far out the two circles must stand by slicing the arc into half-unit rows and
 * keeping the largest distance a slice demands. At scale 1 the widest rows reach x = 63, so the
 * answer is 2 * 31.5 / 299, about 0.21.
 */
#include "client/hud/equipment.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vandel::hud::equipment {
namespace {

struct Span {
    float left;
    float right;
};

// The arc's horizontal extent at one design row: inside the outer circle, outside the inner one, and
// cut at the arc's 63-unit width.
std::optional<Span> arc_span(float y) {
    // Both circles are centred on (138, 104). At y = 104 the span runs from 0 to 24; toward the
    // ends it moves right until the cut at 63 applies.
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
        for (const float y : {y0, y1}) {
            if (const auto span = arc_span(y)) {
                xmin = xmin ? std::min(*xmin, span->left) : span->left;
                xmax = xmax ? std::max(*xmax, span->right) : span->right;
            }
        }
        if (!xmin || *xmax <= *xmin) continue;
        const float reach = (*xmax - 31.5f) * scale;
        acc = std::max(acc, 2.0f * reach / 299.0f);
        // Only rows from the middle down to 32 units below it also have to keep the 16-unit gap to
        // the centre line.
        if (top * scale < half_height + 32.0f && bottom * scale > half_height) {
            acc = std::max(acc, (reach + 16.0f) / 130.0f);
        }
    }
    return acc;
}

}  // namespace vandel::hud::equipment
