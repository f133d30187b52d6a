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
namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::panels {

// "{current} / {maximum}", both as amounts.
std::string vitals_text(std::uint32_t current, std::uint32_t maximum);

// (current, max(maximum, current)) of health or mana; (0, 0) without stats.
std::pair<std::uint32_t, std::uint32_t> vital_pair(const kemu::game::PlayerStats* stats, bool mana);

// The bar's fill: current / maximum within 0-1, 0 for a maximum of 0.
float vital_fraction(std::pair<std::uint32_t, std::uint32_t> pair);

// Where the two bars stand in the panel's body: the health bar at (6, 0) and the mana bar at (6, `mana_y`), each
// (W - 16) wide and `height` high. At 100 % they are the panel's own places, 14 px high and 20 px apart; a
// larger text size makes them as tall as their numbers need (the ink of the digits, the separator and the
// grouping comma, with its outline, inside the bar art's edge), and the 6 px between them give way, down to 2,
// while the panel's fixed body holds both.
struct VitalsBars {
    float height = 14;
    float mana_y = 20;
    bool operator==(const VitalsBars&) const = default;
};
// The bars for a body `body_height` high (the frame's height less its 22 px title and 2 px edge), measured with
// `metrics` at the text size in use; the 100 % places without metrics.
VitalsBars vitals_bars(const kemu::ui::text::TextMetrics* metrics, float body_height);

// The tooltip over the health bar ([fx + 8, fx + fw - 8] x [fy + 22, fy + 22 + height]; 22 to 36 at 100 %) or
// the mana bar (from fy + 22 + mana_y, 42 to 56 at 100 %) of the vitals panel with frame `frame`.
std::optional<std::string> vitals_tooltip_at(const kemu::graphics::Rect& frame, const kemu::game::PlayerStats& stats,
                                             float x, float y, const VitalsBars& bars = {});

}  // namespace vandel::app::panels
