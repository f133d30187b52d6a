#include "client/chrome/pixel_art.hpp"

#include "dat/read_file.hpp"

namespace vandel::chrome {

std::optional<PixelArt> decode_pixel_art(std::span<const std::uint8_t> png,
                                         std::optional<kemu::graphics::ImageCrop> crop) {
    const auto image = kemu::graphics::decode_png_rgba(png, crop, false, 0);
    // Pixel positions are kept in a byte each.
    if (!image || image->width > 256 || image->height > 256) return std::nullopt;
    PixelArt art{image->width, image->height, {}};
    for (std::uint32_t y = 0; y < image->height; ++y) {
        for (std::uint32_t x = 0; x < image->width; ++x) {
            const std::uint8_t* p = &image->pixels[(std::size_t{y} * image->width + x) * 4];
            if (p[3] == 0) continue;
            art.pixels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), p[0], p[1], p[2], p[3]});
        }
    }
    return art;
}

std::optional<PixelArt> load_pixel_art(const std::filesystem::path& path,
                                       std::optional<kemu::graphics::ImageCrop> crop) {
    const auto bytes = kemu::dat::read_whole_file(path);
    if (!bytes) return std::nullopt;
    return decode_pixel_art(*bytes, crop);
}

}  // namespace vandel::chrome
