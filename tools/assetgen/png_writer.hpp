#pragma once
// Writes RGBA pixels as a PNG file (libpng). Art writers draw into an Image and save it with this.

#include <expected>
#include <filesystem>
#include <string>

#include "assetgen/image.hpp"

namespace kemu::assetgen {

// Creates the parent directories; the error text names the file and what failed.
std::expected<void, std::string> write_png(const std::filesystem::path& path, const Image& image);

}  // namespace kemu::assetgen
