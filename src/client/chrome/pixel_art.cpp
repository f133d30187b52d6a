/*
 * Reads the whole file into memory and passes its bytes, with the optional crop, to the decoder,
 * whose result is returned unchanged.
 */
#include "client/chrome/pixel_art.hpp"

#include "dat/read_file.hpp"

namespace vandel::chrome {

std::optional<PixelArt> load_pixel_art(const std::filesystem::path& path,
                                       std::optional<kemu::graphics::ImageCrop> crop) {
    const auto bytes = kemu::dat::read_whole_file(path);
    if (!bytes) return std::nullopt;
    return PixelArt::decode(*bytes, crop);
}

}  // namespace vandel::chrome
