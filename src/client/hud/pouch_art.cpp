/*
 * Draws nothing and answers false for every loot category index.
 */
#include "client/hud/pouch_art.hpp"

namespace vandel::hud::pouch_art {

bool draw_pouch_art(frame::SpriteTarget&, std::uint16_t, const kemu::graphics::Rect&, float) { return false; }

}  // namespace vandel::hud::pouch_art
