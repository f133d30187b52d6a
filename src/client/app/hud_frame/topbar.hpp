#pragma once
// The top bar above the map view: the player's health and mana with the condition strip between them, and
// below them up to nine level rows chosen per character (the record "topbar"). Drawn straight into the
// renderer by the HUD pass; it has no UI root. UI thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "client/app/panels/condition_icons.hpp"
#include "graphics/color.hpp"

namespace kemu::graphics {
class Renderer;
struct PanelStyle;
}  // namespace kemu::graphics
namespace kemu::game {
struct GameState;
}

namespace vandel::app::hud_frame {

// An 8-bit sRGB colour, opaque unless told.
inline kemu::graphics::Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1.0f) {
    return kemu::graphics::Color::from_srgb8(r, g, b, a);
}

inline constexpr std::size_t row_count = 9;
// The record keys of the rows, in row order (also the names the context menu shows).
inline constexpr std::array<std::string_view, row_count> row_keys{"Experience", "Magic",     "Axe",   "Club", "Distance",
                                                                  "Fist",       "Shielding", "Sword", "Fishing"};
// The short labels drawn in the bar.
inline constexpr std::array<std::string_view, row_count> row_labels{"XP",   "ML",   "Axe", "Club", "Dist",
                                                                    "Fist", "Shld", "Swd", "Fish"};

// One on/off flag per row; by default only the experience row is shown.
struct TopbarPrefs {
    std::array<bool, row_count> items{true, false, false, false, false, false, false, false, false};
    std::size_t shown() const;
    // "Key=1" / "Key=0" lines; unknown keys, other values and lines without "=" are skipped, later lines win.
    // `lines`, when given, counts the lines taken and those skipped, and as missing each row the text lacks
    // (the writer writes all nine).
    static TopbarPrefs decode(std::string_view text, kemu::base::Decoded* lines = nullptr);
    std::string encode() const;
    bool operator==(const TopbarPrefs&) const = default;
};

// The bar's height in the HUD layout: 23 px for the vitals line and 19 px a line of two rows.
float topbar_height(const TopbarPrefs& prefs);

// The rectangles of the shown rows: two columns (left first) of 19 px lines under the vitals line; a single
// shown row spans both columns.
std::vector<std::pair<std::size_t, kemu::graphics::Rect>> topbar_rects(float origin_x, float origin_y,
                                                                      float column_width, const TopbarPrefs& prefs);

// The health bar's fill by the whole percentage of health left (the circles' colours).
kemu::graphics::Color health_fill(std::uint32_t percent);

// Queues the bar over `rect`: frame, vitals line, condition strip and the shown rows.
void draw_topbar(kemu::graphics::Renderer& renderer, const kemu::game::GameState& game,
                 const kemu::graphics::PanelStyle& style, const kemu::graphics::Rect& rect, const TopbarPrefs& prefs,
                 const panels::ConditionIcons& condition_icons);

}  // namespace vandel::app::hud_frame
