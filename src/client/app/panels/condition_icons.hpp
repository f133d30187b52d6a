#pragma once
// The player's conditions (poisoned, burning, in a protection zone, ...): the table of the eleven rows the
// HUD shows, in the order it always shows them, and their icons, decoded into sprite cells from the folder
// "states" whenever the window is resumed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "client/chrome/icon_sets.hpp"

namespace vandel::app::panels {

// One condition row: its bit in the player's condition set, the fallback letter and colour, the icon file
// and the text its tooltip shows.
struct ConditionRow {
    std::uint16_t mask = 0;
    std::string_view letter;
    std::array<std::uint8_t, 3> colour{};
    std::string_view icon_file;
    std::string_view text;
};

// Bits 0x0200-0x1000 and 0x8000 have no row and are never shown.
inline constexpr std::array<ConditionRow, 11> condition_rows{{
    {0x0001, "P", {60, 160, 60}, "poisoned.png", "You are poisoned"},
    {0x0002, "F", {200, 106, 32}, "burning.png", "You are burning"},
    {0x0004, "E", {92, 116, 208}, "electrified.png", "You are electrified"},
    {0x0008, "D", {160, 116, 64}, "drunk.png", "You are drunk"},
    {0x0010, "M", {64, 160, 160}, "magic_shield.png", "You are protected by a magic shield"},
    {0x0020, "S", {192, 64, 64}, "slowed.png", "You are paralysed"},
    {0x0040, "H", {200, 180, 64}, "haste.png", "You are hasted"},
    {0x0080, "C", {138, 138, 154}, "logout_block.png", "You may not logout during a fight"},
    {0x0100, "W", {48, 96, 192}, "drowning.png", "You are drowning"},
    {0x2000, "L", {192, 48, 48}, "protection_zone_block.png", "You may not logout or enter a protection zone"},
    {0x4000, "Z", {64, 176, 96}, "protection_zone.png", "You are within a protection zone"},
}};

// One sprite cell per row; a file that is missing or does not decode leaves its row empty.
using ConditionIcons = std::array<chrome::IconCell, 11>;

ConditionIcons load_condition_icons(const std::filesystem::path& assets);

}  // namespace vandel::app::panels
