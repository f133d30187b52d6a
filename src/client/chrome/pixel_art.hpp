#pragma once
// Decoded pixel art as the HUD chrome reads it: a size and the list of its non-transparent pixels.

#include <cstdint>
#include <vector>

namespace vandel::chrome {

// One listed pixel: its position and 8-bit sRGB colour with straight alpha.
struct ArtPixel {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Pixels not listed are transparent; every listed pixel lies inside width x height (at most 256 x 256).
struct PixelArt {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<ArtPixel> pixels;
};

}  // namespace vandel::chrome
