#pragma once
// The loot pouches' own pictures, drawn where a pouch has no container assigned.

#include <cstdint>

#include "graphics/color.hpp"

namespace vandel::frame {
class SpriteTarget;
}

namespace vandel::hud::pouch_art {

// Draws the pouch picture of a loot category into `rect` at `alpha`; false when nothing was drawn. The
// pictures come with the loot panel: until then no category has one.
bool draw_pouch_art(frame::SpriteTarget& target, std::uint16_t index, const kemu::graphics::Rect& rect, float alpha);

}  // namespace vandel::hud::pouch_art
