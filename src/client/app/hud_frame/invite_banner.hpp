#pragma once
// The banner over the top of the map view while parties invite the player: one line per inviting party's
// leader, at most three, and a count of the rest. UI thread only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/color.hpp"

namespace kemu::graphics {
class Renderer;
}
namespace kemu::game {
struct GameState;
}

namespace vandel::app::hud_frame {

// The party's invitation lines ("{leader} invited you to a party", one per inviting party with a leader) for
// the first three, then "+{n} more invitation(s)" for the rest.
std::vector<std::string> invite_banner_lines(const kemu::game::GameState& game, std::uint32_t player_id);

// One 22 px green box per line, centred on the map view, 26 px apart from 10 px below its top.
void draw_invite_banner(kemu::graphics::Renderer& renderer, std::span<const std::string> lines,
                        const kemu::graphics::Rect& map);

}  // namespace vandel::app::hud_frame
