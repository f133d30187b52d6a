#pragma once
// The ring of arrows around the player pointing at far party members: each a glowing dart on a ring of 1.6
// squares, pulsing, with its distance (and floor difference) written under the player. UI thread only.

#include <span>
#include <string>

#include "client/app/party/party_ui.hpp"
#include "graphics/color.hpp"

namespace kemu::graphics {
class Renderer;
}

namespace vandel::app::hud_frame {

// "{d} sqm", with "+{f}F" or "{f}F" after it when the member is on another floor.
std::string ring_arrow_label(const party::NavArrow& arrow);

// Queues the arrows inside the map view `map` whose squares are `tile` px, `seconds` after the client's
// clock origin (the pulse). Nothing without arrows.
void draw_ring_arrows(kemu::graphics::Renderer& renderer, const kemu::graphics::Rect& map, float tile,
                      std::span<const party::RingArrow> arrows, double seconds);

}  // namespace vandel::app::hud_frame
