#pragma once
// The frag counter over the top-left corner of the world area: the day, week and month frags and, while the
// white skull lasts, its remaining time. Drawn only while the server has sent counts that are not all zero.
// UI thread only.

#include <array>
#include <cstdint>
#include <optional>

#include "graphics/color.hpp"

namespace kemu::graphics {
class Renderer;
struct PanelStyle;
}  // namespace kemu::graphics

namespace vandel::app::hud_frame {

using kemu::graphics::Rect;

// The area the counter sits in: the world area, its top moved down below the hidden top menu's stat labels
// (the last label's y + 4) when that lies lower.
Rect frag_area(const Rect& world, std::optional<float> last_label_y);

// The box at (x + 6, y + 6), 132 wide, one line of "Frags  D:{} W:{} M:{}" and, when `skull_seconds` is not 0,
// a second line "White skull: {}:{:02}".
void draw_frag_counter(kemu::graphics::Renderer& renderer, const Rect& area, const kemu::graphics::PanelStyle& style,
                       std::uint32_t day, std::uint32_t week, std::uint32_t month, std::uint32_t skull_seconds);

// The counter for the server's four numbers (day, week, month, skull seconds); nothing when absent or all 0.
void draw_frags(kemu::graphics::Renderer& renderer, const Rect& area, const kemu::graphics::PanelStyle& style,
                const std::optional<std::array<std::uint32_t, 4>>& frags);

}  // namespace vandel::app::hud_frame
