/*
 * Fills the window's picture slots from PNG files and finds charm pictures by key.
 */
#include "client/app/cyclopedia/cyclopedia_art.hpp"

#include <string>

namespace vandel::app::cyclopedia {

const chrome::PixelArt* CharmsArt::rune(std::string_view key) const {
    for (std::size_t i = 0; i < charm_keys.size(); ++i) {
        // Keys and pictures share an index; a known key with an absent picture also gives null.
        // The pointer reaches into this object's array and must not outlive it.
        if (charm_keys[i] == key) return charms[i] ? &*charms[i] : nullptr;
    }
    return nullptr;
}

CyclopediaArt load_cyclopedia_art(const std::filesystem::path& assets) {
    CyclopediaArt art;
    const auto dir = assets / "cyclopedia";
    for_each_picture(art, [&](std::string_view name, Art& slot) {
        slot = chrome::load_pixel_art(dir / (std::string(name) + ".png"));
    });
    return art;
}

}  // namespace vandel::app::cyclopedia
