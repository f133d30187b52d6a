/*
 * Formats health and mana for the bars and their tooltips. `vital_pair` picks the numbers in the
 * form `vital_fraction` takes, and the tooltip sentences print them plain instead of through
 * `amount`.
 */
#include "client/hud/equipment/vitals_panel.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "graphics/hud_layout.hpp"
#include "ui/format.hpp"

namespace vandel::hud::equipment {

std::string vitals_text(std::uint32_t current, std::uint32_t maximum) {
    return fmt::format("{} / {}", kemu::ui::format::amount(current), kemu::ui::format::amount(maximum));
}

std::pair<std::uint32_t, std::uint32_t> vital_pair(const kemu::game::PlayerStats* stats, bool mana) {
    if (!stats) return {0, 0};
    const std::uint32_t current = mana ? stats->mana : stats->hp;
    const std::uint32_t maximum = mana ? stats->max_mana : stats->max_hp;
    // Raises the maximum when the current value exceeds it: 150 of 100 becomes (150, 150), which
    // reads as a full bar rather than an overfull one.
    return {current, std::max(maximum, current)};
}

float vital_fraction(std::pair<std::uint32_t, std::uint32_t> pair) {
    return kemu::graphics::bar_fill_fraction(pair.first, pair.second);
}

std::optional<std::string> vitals_tooltip_at(const kemu::graphics::Rect& frame, const kemu::game::PlayerStats& stats,
                                             float x, float y) {
    if (x < frame.x + 8 || x > frame.x + frame.w - 8) return std::nullopt;
    // Edges count as inside, and the strip between the bars has no tooltip: with frame.y = 0, y =
    // 36 is health, 40 nothing, 42 mana.
    if (y >= frame.y + 22 && y <= frame.y + 36) {
        const auto [current, maximum] = vital_pair(&stats, false);
        return fmt::format("Your character health is {} out of {}.", current, maximum);
    }
    if (y >= frame.y + 42 && y <= frame.y + 56) {
        const auto [current, maximum] = vital_pair(&stats, true);
        return fmt::format("Your character mana is {} out of {}.", current, maximum);
    }
    return std::nullopt;
}

}  // namespace vandel::hud::equipment
