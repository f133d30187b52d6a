#pragma once
// The icons of the player's conditions (poisoned, burning, in a protection zone, ...), drawn by the HUD's
// condition strips; decoded into sprite cells from the folder "states" whenever the window is resumed.

#include <array>
#include <filesystem>
#include <string_view>

#include "client/hud/icon_sets.hpp"

namespace vandel::hud::equipment {

// The icon file of each condition row, in row order.
inline constexpr std::array<std::string_view, 11> condition_icon_files{
    "poisoned.png",     "burning.png", "electrified.png",    "drunk.png",
    "magic_shield.png", "slowed.png",  "haste.png",          "logout_block.png",
    "drowning.png",     "protection_zone_block.png",         "protection_zone.png",
};

// One 32 x 32 cell per row; a file that is missing or does not decode leaves its row empty.
using ConditionIcons = std::array<hud::IconCell, 11>;

ConditionIcons load_condition_icons(const std::filesystem::path& assets);

}  // namespace vandel::hud::equipment
