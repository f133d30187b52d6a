/*
 * Turns the party invitations for a player into a few lines of text and stacks them as boxes over
 * the map. The two steps are separate: the first caps the list, the second draws whatever lines it
 * is given, and an empty list draws nothing.
 */
#include "client/app/hud_frame/invite_banner.hpp"

#include <cmath>

#include <fmt/format.h>

#include "client/app/party/party_ui.hpp"
#include "game/game_state.hpp"
#include "graphics/renderer.hpp"

namespace vandel::app::hud_frame {

std::vector<std::string> invite_banner_lines(const kemu::game::GameState& game, std::uint32_t player_id) {
    auto lines = party::invite_banner_lines(party::invite_sections(game.invitations_to(player_id)));
    if (lines.size() <= 3) return lines;
    // Must be counted before the resize drops the rest: five lines give three plus "+2 more
    // invitation(s)", four in total.
    const std::size_t more = lines.size() - 3;
    lines.resize(3);
    lines.push_back(fmt::format("+{} more invitation(s)", more));
    return lines;
}

void draw_invite_banner(kemu::graphics::Renderer& renderer, std::span<const std::string> lines,
                        const kemu::graphics::Rect& map) {
    using kemu::graphics::Color;
    const Color fill = Color::from_srgb8(16, 40, 16, 0.85f), rule = Color::from_srgb8(102, 200, 102, 1.0f);
    const Color text = Color::from_srgb8(200, 255, 200, 1.0f);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float w = renderer.measure_text(lines[i], 11.0f) + 24.0f;
        // Rounded down so that the box starts on a whole pixel.
        const float x = std::floor(map.x + (map.w - w) / 2.0f);
        const float y = map.y + 10.0f + 26.0f * static_cast<float>(i);
        renderer.queue_fill({x, y, w, 22}, fill);
        renderer.queue_fill({x, y, w, 1}, rule);
        renderer.queue_fill({x, y + 21, w, 1}, rule);
        renderer.queue_text(lines[i], text, x + 12.0f, y + 6.0f, 11.0f);
    }
}

}  // namespace vandel::app::hud_frame
