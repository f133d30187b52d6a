#pragma once
// The top menu's icon set: 19 pictures of 10 x 10 pixels, one per menu entry, the options and more buttons,
// and the console's clear (bin) and ignore (forbidden) buttons, which draw from the same set.

#include <cstdint>

#include "ui/art.hpp"

namespace vandel::chrome::topmenu_icons {

// The icons that are not a menu entry's (the entries name theirs in the top menu's table).
inline constexpr std::uint8_t options_icon = 15;
inline constexpr std::uint8_t more_icon = 16;
inline constexpr std::uint8_t bin_icon = 17;
inline constexpr std::uint8_t forbidden_icon = 18;

// One icon scaled to `size` pixels: opaque white for "#", alpha 84 for "+"; empty past the set.
kemu::ui::art::PixelArt icon_art_px(std::uint8_t icon, float size);

}  // namespace vandel::chrome::topmenu_icons
