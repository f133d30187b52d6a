#pragma once
// The vitals panel's texts: the bars' labels and the tooltips over the health and mana bars.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "graphics/color.hpp"

namespace kemu::game {
struct PlayerStats;
}

namespace vandel::hud::equipment {

// "{current} / {maximum}", both as amounts.
std::string vitals_text(std::uint32_t current, std::uint32_t maximum);

// (current, max(maximum, current)) of health or mana; (0, 0) without stats.
std::pair<std::uint32_t, std::uint32_t> vital_pair(const kemu::game::PlayerStats* stats, bool mana);

// The bar's fill: current / maximum within 0-1, 0 for a maximum of 0.
float vital_fraction(std::pair<std::uint32_t, std::uint32_t> pair);

// The tooltip over the health bar ([fx + 8, fx + fw - 8] x [fy + 22, fy + 36]) or the mana bar (y from fy + 42
// to fy + 56) of the vitals panel with frame `frame`.
std::optional<std::string> vitals_tooltip_at(const kemu::graphics::Rect& frame, const kemu::game::PlayerStats& stats,
                                             float x, float y);

}  // namespace vandel::hud::equipment
