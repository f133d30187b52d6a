#pragma once
// The minimap's pin: a dark diamond outline, a gold diamond and a dark centre, as strips the caller fills.

#include <utility>
#include <vector>

#include "graphics/color.hpp"
#include "ui/tokens.hpp"

namespace kemu::ui::widgets::map_pin {

// 27 strips centred on (x, y), in drawing order.
std::vector<std::pair<graphics::Rect, tokens::Srgb8>> pin_fills(const tokens::Theme& theme, float x, float y);

}  // namespace kemu::ui::widgets::map_pin
