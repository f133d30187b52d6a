/*
 * Fills icon arrays from PNG files through two tables that pair a slot with a file name. Both
 * loaders share one routine and differ only in folder and table; a file that fails is skipped and
 * the rest still load.
 */
#include "client/chrome/icon_sets.hpp"

#include <span>
#include <string_view>
#include <utility>

#include "dat/read_file.hpp"
#include "graphics/image.hpp"

namespace vandel::chrome {
namespace {

struct IconFile {
    // Used unchecked as an index, so it must stay below the size of the array being filled: 7 for
    // skulls, 12 for shields.
    std::size_t slot;
    std::string_view name;
};

constexpr IconFile kSkulls[] = {
    {1, "skull_yellow.png"}, {2, "skull_green.png"}, {3, "skull_white.png"},
    {4, "skull_red.png"},    {5, "skull_black.png"}, {6, "skull_orange.png"},
};

// Slots 9 and 10 name the files of 7 and 8 again, so those are read and decoded twice and each
// slot owns its pixels.
constexpr IconFile kShields[] = {
    {1, "shield_yellow_white.png"},       {2, "shield_blue_white.png"},
    {3, "shield_blue.png"},               {4, "shield_yellow.png"},
    {5, "shield_blue_shared.png"},        {6, "shield_yellow_shared.png"},
    {7, "shield_blue_not_shared.png"},    {8, "shield_yellow_not_shared.png"},
    {9, "shield_blue_not_shared.png"},    {10, "shield_yellow_not_shared.png"},
    {11, "shield_gray.png"},
};

void load_into(std::span<IconCell> slots, const std::filesystem::path& dir, std::span<const IconFile> files) {
    for (const auto& file : files) {
        const auto bytes = kemu::dat::read_whole_file(dir / file.name);
        if (!bytes) continue;
        if (auto cell = kemu::graphics::decode_png_to_cell(*bytes)) slots[file.slot] = std::move(*cell);
    }
}

}  // namespace

void load_skull_icons(SkullIcons& icons, const std::filesystem::path& assets) {
    load_into(icons, assets / "skulls", kSkulls);
}

void load_shield_icons(ShieldIcons& icons, const std::filesystem::path& assets) {
    load_into(icons, assets / "shields", kShields);
}

}  // namespace vandel::chrome
