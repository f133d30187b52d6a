/*
 * Rasterises the arc and its mirror image into one white image whose alpha holds the shapes.
 * `arc_masks` evaluates `arc_distance` at each pixel centre, turns it into edge coverage, and lays
 * four masks side by side: body, frame, mirrored body, mirrored frame.
 */
#include "client/hud/equipment/vital_arc.hpp"

#include <algorithm>
#include <cmath>

namespace vandel::hud::equipment::vital_arc {

float arc_distance(float x, float y) {
    const float d = std::hypot(x - 138.0f, y - 104.0f);
    // Negative inside, positive outside: taking the largest term intersects the ring, the width
    // cut and the rows 4 to 204.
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

    // Fades over one output pixel centred on the edge, whatever the scale: 0.5 at t = 0, full from
    // half a pixel inside.
    const auto cov = [scale](float t) { return std::clamp(0.5f - t * scale, 0.0f, 1.0f); };
    const auto alpha = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::round(255.0f * v), 0.0f, 255.0f)); };
    for (std::uint32_t py = 0; py < h; ++py) {
        // The 2 shifts the shape in by a two-pixel margin, which the + 4 in the mask sizes makes
        // room for.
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

}  // namespace vandel::hud::equipment::vital_arc
