#pragma once
// Pixel art read from the assets directory, whole or cut out of a sheet.

#include <filesystem>
#include <optional>

#include "graphics/image.hpp"
#include "ui/art.hpp"

namespace vandel::chrome {

using kemu::ui::art::ArtPixel;
using kemu::ui::art::PixelArt;

// Nothing when the file cannot be read, does not decode, or the crop lies outside the picture.
std::optional<PixelArt> load_pixel_art(const std::filesystem::path& path,
                                       std::optional<kemu::graphics::ImageCrop> crop = std::nullopt);

}  // namespace vandel::chrome
