#pragma once
// Asset paths and image decoding for everything that draws art: fonts, pixel art, icons as sprite cells,
// and the login background.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kemu::graphics {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width x height x 4, rows top first
};

struct ImageCrop {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
};

// Decodes PNG bytes to RGBA; the error is the decoder's message.
std::expected<RgbaImage, std::string> decode_png(std::span<const std::uint8_t> bytes);

// Decodes, optionally crops (a crop past the image yields nothing) and optionally resizes to exactly
// size x size (triangle filter, aspect ratio ignored).
std::optional<RgbaImage> decode_png_rgba(std::span<const std::uint8_t> bytes, std::optional<ImageCrop> crop,
                                         bool resize, std::uint32_t size);

// Decodes and scales to exactly 32 x 32 (stretched, not letterboxed): the 4096 bytes of a sprite cell.
std::optional<std::vector<std::uint8_t>> decode_png_to_cell(std::span<const std::uint8_t> bytes);

// Resizes with a triangle (bilinear) filter that widens with the reduction, so downscaling averages.
RgbaImage resize_triangle(const RgbaImage& image, std::uint32_t width, std::uint32_t height);

// The size that fits inside max_side x max_side keeping the aspect ratio; an image that fits keeps its size.
std::pair<std::uint32_t, std::uint32_t> fit_inside(std::uint32_t width, std::uint32_t height,
                                                   std::uint32_t max_side);

// Reads and decodes an image file, the format taken from the extension (PNG is what the client ships).
std::expected<RgbaImage, std::string> load_image_file(const std::filesystem::path& path);

// Reads and decodes an image file and fits it inside max_side x max_side (triangle filter, aspect ratio kept).
// Touches no GPU, so it may run on any thread.
std::expected<RgbaImage, std::string> load_image_fitted(const std::filesystem::path& path, std::uint32_t max_side);

// Encodes width x height RGBA pixels (rows top first) as a PNG file at `path`, flushed to disk; a link at the
// path is never followed. Pixels that do not cover the size are refused before anything is written.
std::expected<void, std::string> write_png(const std::filesystem::path& path, std::span<const std::uint8_t> rgba,
                                           std::uint32_t width, std::uint32_t height);
// The same for a decoded picture.
std::expected<void, std::string> write_png(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace kemu::graphics
