#include "ui/art.hpp"

#include <png.h>

namespace kemu::ui::art {
namespace {

// Whether the PNG's header names a picture within the limit; false when there is no readable header.
bool header_within_limit(std::span<const std::uint8_t> png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
        png_image_free(&image);
        return false;
    }
    const bool fits = image.width <= PixelArt::MAX_SIDE && image.height <= PixelArt::MAX_SIDE;
    png_image_free(&image);
    return fits;
}

}  // namespace

std::optional<PixelArt> PixelArt::decode(std::span<const std::uint8_t> png, std::optional<graphics::ImageCrop> crop) {
    // 1. The size first, so that a huge picture is never decoded into memory.
    if (png.empty() || !header_within_limit(png)) return std::nullopt;
    auto image = graphics::decode_png_rgba(png, crop, false, 0);
    if (!image || image->width > MAX_SIDE || image->height > MAX_SIDE) return std::nullopt;

    // 2. The visible pixels in row-major order.
    PixelArt art{image->width, image->height, {}};
    const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &image->pixels[i * 4];
        if (p[3] == 0) continue;
        art.pixels.push_back(ArtPixel{static_cast<std::uint8_t>(i % image->width),
                                      static_cast<std::uint8_t>(i / image->width), p[0], p[1], p[2], p[3]});
    }
    return art;
}

}  // namespace kemu::ui::art
