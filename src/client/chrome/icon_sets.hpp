#pragma once
// The skull and party shield icons drawn beside creatures: small PNG files of the assets directory, each
// decoded into a 32 x 32 sprite cell when the renderer is (re)created.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vandel::chrome {

// A decoded 32 x 32 RGBA cell, or nothing when its file was missing or broken.
using IconCell = std::optional<std::vector<std::uint8_t>>;

// Slots 1 to 6 (yellow, green, white, red, black, orange); slot 0 is never filled.
using SkullIcons = std::array<IconCell, 7>;
// Slots 1 to 11; 9 and 10 show the same pictures as 7 and 8.
using ShieldIcons = std::array<IconCell, 12>;

// Reads each icon from `skulls` / `shields` under `assets`. A file that cannot be read or decoded leaves its
// slot as it was.
void load_skull_icons(SkullIcons& icons, const std::filesystem::path& assets);
void load_shield_icons(ShieldIcons& icons, const std::filesystem::path& assets);

}  // namespace vandel::chrome
