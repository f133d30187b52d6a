#pragma once
// The loot pouches' own pictures, drawn where a pouch has no container assigned: the Runes, Potions and Gold
// pouches carry a picture made by the program itself; the other two show an item instead.

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::chrome {

// The sprite key a picture is held under in the renderer's atlas.
inline constexpr std::uint64_t pouch_sprite_key(std::uint16_t index) { return 0x7C00000000000000ull | index; }

// The 32 x 32 RGBA cell of a pouch picture; none for a category without one (2, 4 and beyond 4).
std::optional<std::vector<std::uint8_t>> pouch_cell(std::uint16_t index);

// Draws the pouch picture of a loot category into `rect` at `alpha`, uploading it on first use; false when
// nothing was drawn (no picture, or the upload failed, which is tried again on the next draw).
bool draw_pouch_art(frame::SpriteTarget& target, std::uint16_t index, const kemu::graphics::Rect& rect, float alpha);

}  // namespace vandel::chrome
