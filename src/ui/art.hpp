#pragma once
// Small PNG pictures (frames, bars, icons) kept as the list of their visible pixels and drawn as rectangles.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/image.hpp"

namespace kemu::ui::art {

// One visible pixel: its place and 8-bit sRGB colour with straight alpha (never 0).
struct ArtPixel {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ArtPixel&) const = default;
};

// Pixels not listed are transparent; the list runs row by row, left to right, inside width x height.
struct PixelArt {
    // Every coordinate fits in one byte.
    static constexpr std::uint32_t MAX_SIDE = 256;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<ArtPixel> pixels;

    // None for bytes that are not a PNG the decoder accepts, and for a picture wider or taller than MAX_SIDE
    // (refused from its header, before any pixel is decoded). A fully transparent picture keeps its size.
    // A crop cuts one picture out of a sheet first; a crop past the sheet gives none.
    static std::optional<PixelArt> decode(std::span<const std::uint8_t> png,
                                          std::optional<graphics::ImageCrop> crop = std::nullopt);
};

}  // namespace kemu::ui::art
