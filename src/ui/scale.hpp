#pragma once
// The text zoom every interface text size is multiplied by, and the snapping of logical rectangles to whole
// physical pixels (physical = logical x scale).

#include <cstdint>

#include "graphics/color.hpp"

namespace kemu::ui::scale {

// A text size in logical px at text zoom 1.
struct TextSize {
    std::int8_t size = 0;
    // size x the calling thread's text zoom.
    float px() const;
    bool operator==(const TextSize&) const = default;
};

// The text zoom is per thread (it starts at 1.0); the host sets it every frame on the interface thread.
// An infinite or not-a-number zoom becomes 1.0; the rest is clamped to 1.0..2.0.
void set_text_zoom(float z);
float text_zoom();

// A rectangle in whole physical pixels.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    bool operator==(const PixelRect&) const = default;
};

// Physical px per logical px.
struct Scale {
    float factor = 1.0f;

    // Each edge snapped on its own to floor(v x scale + 0.001), so neighbouring rectangles share their edges;
    // the size is the difference of the snapped edges. Saturates at the 32-bit range.
    PixelRect snap(const graphics::Rect& logical) const;
};

}  // namespace kemu::ui::scale
