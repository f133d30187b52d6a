/*
 * Reads a whole asset file into memory and decodes it into shared, read-only pixel art; nothing is
 * cached, so each call reads and decodes again and callers should keep the result.
 */
#include "client/chrome/art_file.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "base/assets_dir.hpp"

namespace vandel::chrome {

std::shared_ptr<const kemu::ui::art::PixelArt> load_art_file(const std::string& relative) {
    std::ifstream in(kemu::base::asset_path(relative), std::ios::binary);
    if (!in) return nullptr;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto art = kemu::ui::art::PixelArt::decode(bytes);
    return art ? std::make_shared<const kemu::ui::art::PixelArt>(std::move(*art)) : nullptr;
}

}  // namespace vandel::chrome
