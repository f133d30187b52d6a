#pragma once
// Decoded pixel art as the HUD chrome reads it: a size and the list of its non-transparent pixels.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "graphics/image.hpp"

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

// PNG bytes as pixel art, optionally cut to a region first; nothing when the bytes do not decode, the region
// lies outside the picture, or the picture is wider or taller than 256 pixels.
std::optional<PixelArt> decode_pixel_art(std::span<const std::uint8_t> png,
                                         std::optional<kemu::graphics::ImageCrop> crop = std::nullopt);
// The same from a whole file; nothing when it cannot be read.
std::optional<PixelArt> load_pixel_art(const std::filesystem::path& path,
                                       std::optional<kemu::graphics::ImageCrop> crop = std::nullopt);

}  // namespace vandel::chrome
