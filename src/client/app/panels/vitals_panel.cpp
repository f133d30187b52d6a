/*
 * Turns a player's health and mana into label texts, fill fractions, bar places and tooltips.
 * vital_pair picks the two numbers that the tooltips show and that vital_fraction takes.
 * vitals_bars yields the geometry that vitals_tooltip_at tests the pointer against, so both
 * drawing and hit testing need the same VitalsBars value.
 */
#include "client/app/panels/vitals_panel.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "graphics/hud_layout.hpp"
#include "ui/format.hpp"
#include "ui/text.hpp"
#include "ui/widgets/bar.hpp"

namespace vandel::app::panels {

std::string vitals_text(std::uint32_t current, std::uint32_t maximum) {
    return fmt::format("{} / {}", kemu::ui::format::amount(current), kemu::ui::format::amount(maximum));
}

std::pair<std::uint32_t, std::uint32_t> vital_pair(const kemu::game::PlayerStats* stats, bool mana) {
    if (!stats) return {0, 0};
    const std::uint32_t current = mana ? stats->mana : stats->hp;
    const std::uint32_t maximum = mana ? stats->max_mana : stats->max_hp;
    // The maximum is raised to a larger current value, so 150 of 100 becomes (150, 150), a full
    // bar.
    return {current, std::max(maximum, current)};
}

float vital_fraction(std::pair<std::uint32_t, std::uint32_t> pair) {
    return kemu::graphics::bar_fill_fraction(pair.first, pair.second);
}

VitalsBars vitals_bars(const kemu::ui::text::TextMetrics* metrics, float body_height) {
    VitalsBars bars;
    if (!metrics) return bars;
    namespace kb = kemu::ui::widgets::bar;
    constexpr float outline = 1, least_gap = 2, most_gap = 6;
    const auto ink = metrics->ink_rows("0123456789,/ ", kb::LABEL_SIZE.px());
    if (!ink) return bars;
    const float edge = static_cast<float>(kb::ART_BORDER);
    bars.height = std::max(bars.height, std::ceil(ink->height) + 2 * (outline + edge));
    // The gap is what the body leaves over, held within 2 to 6. In a body of 40, bars of 14 leave
    // 12, so mana_y is 14 + 6 = 20; bars of 18 leave 4, so it is 22.
    bars.mana_y = bars.height + std::max(least_gap, std::min(most_gap, body_height - 2 * bars.height));
    return bars;
}

std::optional<std::string> vitals_tooltip_at(const kemu::graphics::Rect& frame, const kemu::game::PlayerStats& stats,
                                             float x, float y, const VitalsBars& bars) {
    if (x < frame.x + 8 || x > frame.x + frame.w - 8) return std::nullopt;
    const float top = frame.y + 22;
    // Both ends count as inside, and a point in the gap between the bars gets no tooltip.
    if (y >= top && y <= top + bars.height) {
        const auto [current, maximum] = vital_pair(&stats, false);
        return fmt::format("Your character health is {} out of {}.", current, maximum);
    }
    if (y >= top + bars.mana_y && y <= top + bars.mana_y + bars.height) {
        const auto [current, maximum] = vital_pair(&stats, true);
        return fmt::format("Your character mana is {} out of {}.", current, maximum);
    }
    return std::nullopt;
}

}  // namespace vandel::app::panels
