/*
 * Reads, writes, measures and draws the top bar from the row flags and game state handed in,
 * keeping nothing between calls. Row numbers tie it together: the same index picks a flag, a
 * record key, a label and a value, so a reordered table changes both the saved text and the
 * drawing. The height and the row rectangles are computed separately and must agree: the 4 px
 * inset plus the 19 px vitals line make the 23 px the height starts from, and each further line
 * adds 19 px to both.
 */
#include "client/app/hud_frame/topbar.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/panels/condition_strip.hpp"
#include "client/chrome/chrome.hpp"
#include "client/chrome/vital_circles.hpp"
#include "client/frame/outlined_text.hpp"
#include "game/game_state.hpp"
#include "graphics/hud_layout.hpp"
#include "graphics/renderer.hpp"
#include "ui/format.hpp"

namespace vandel::app::hud_frame {

namespace {

using kemu::graphics::Color;
using kemu::graphics::Rect;

std::string_view trim(std::string_view s) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(blanks);
    // A blank text has to leave here, since the length below is computed from a first character
    // that exists.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The vitals panel's label of a value and its maximum.
std::string vitals_label(std::uint32_t value, std::uint32_t maximum) {
    return fmt::format("{} / {}", kemu::ui::format::amount(value), kemu::ui::format::amount(maximum));
}

// The level and percent a row shows; 0 without the statistics or skills it reads.
std::pair<std::uint32_t, std::uint32_t> row_values(const kemu::game::GameState& game, std::size_t row) {
    if (row == 0) return game.stats ? std::pair<std::uint32_t, std::uint32_t>{game.stats->level, game.stats->level_percent}
                                    : std::pair<std::uint32_t, std::uint32_t>{0, 0};
    if (row == 1) {
        return game.stats ? std::pair<std::uint32_t, std::uint32_t>{game.stats->magic_level, game.stats->magic_level_percent}
                          : std::pair<std::uint32_t, std::uint32_t>{0, 0};
    }
    // The skills arrive as fist, club, sword, axe, distance, shielding, fishing; the rows list them by name.
    constexpr std::array<std::size_t, row_count> skill_of{0, 0, 3, 1, 4, 0, 5, 2, 6};
    // Rows 0 and 1 have returned above, so the first two table entries are mere fillers. Row 2,
    // Axe, reads skill 3.
    if (!game.skills) return {0, 0};
    const auto& skill = (*game.skills)[skill_of[row]];
    return {skill.level, skill.percent};
}

}  // namespace

std::size_t TopbarPrefs::shown() const { return static_cast<std::size_t>(std::ranges::count(items, true)); }

// Starts from the default flags and changes only what a valid line names, so "Axe=1" alone leaves
// both Experience and Axe shown. Keys and values must match exactly, case included, once the
// blanks around them are trimmed.
TopbarPrefs TopbarPrefs::decode(std::string_view text, kemu::base::Decoded* lines) {
    TopbarPrefs prefs;
    kemu::base::WrittenKeys written(row_keys);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        // Advances before any line can be skipped, so the loop ends on every input, also when the
        // last line has no newline.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty()) continue;
        const auto eq = line.find('=');
        const std::string_view key = trim(line.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : trim(line.substr(eq + 1));
        // A known key with a bad value, such as "Axe=2", is still noted as met here, while its
        // line counts as skipped and the flag keeps its former value.
        if (eq != std::string_view::npos) written.meet(key);
        const auto found = std::ranges::find(row_keys, key);
        const bool whole = eq != std::string_view::npos && found != row_keys.end() && (value == "1" || value == "0");
        if (lines != nullptr) lines->count(whole);
        if (whole) prefs.items[static_cast<std::size_t>(found - row_keys.begin())] = value == "1";
    }
    written.count_missing(lines);
    return prefs;
}

// Writes each row, off ones too, with the keys decode looks up, so decoding the result gives equal
// flags.
std::string TopbarPrefs::encode() const {
    std::string out;
    for (std::size_t i = 0; i < row_count; ++i) out += fmt::format("{}={}\n", row_keys[i], items[i] ? 1 : 0);
    return out;
}

// Adding 1 before halving rounds up to whole lines: three rows take two lines and 61 px, no rows
// leave 23 px.
float topbar_height(const TopbarPrefs& prefs) { return static_cast<float>(23 + 19 * ((prefs.shown() + 1) / 2)); }

// Each rectangle carries its row number, because the position counts shown rows only. With rows 0,
// 2 and 5 shown, row 5 is third: left column, 38 px below the origin.
std::vector<std::pair<std::size_t, Rect>> topbar_rects(float origin_x, float origin_y, float column_width,
                                                       const TopbarPrefs& prefs) {
    std::vector<std::pair<std::size_t, Rect>> out;
    std::size_t k = 0;
    for (std::size_t row = 0; row < row_count; ++row) {
        if (!prefs.items[row]) continue;
        out.emplace_back(row, Rect{origin_x + static_cast<float>(k % 2) * column_width,
                                   origin_y + 19.0f + static_cast<float>(k / 2) * 19.0f, column_width, 19.0f});
        ++k;
    }
    return out;
}

Color health_fill(std::uint32_t percent) {
    const auto [r, g, b] = chrome::health_colour(percent);
    return srgb(r, g, b);
}

void draw_topbar(kemu::graphics::Renderer& renderer, const kemu::game::GameState& game,
                 const kemu::graphics::PanelStyle& style, const Rect& r, const TopbarPrefs& prefs,
                 const app::panels::ConditionIcons& condition_icons) {
    using kemu::graphics::bar_fill_fraction;
    renderer.draw_panel_frame(r, style, "");

    // 1. The geometry: two columns once two rows are shown, the condition strip 150 px wide in the middle.
    float cw = r.w - 14.0f;
    // Must follow the same count as the column split: a bar 400 px wide has 386 px for a single
    // row, or 193 px for each of two columns.
    if (prefs.shown() >= 2) cw /= 2.0f;
    const float ox = r.x + 7.0f, oy = r.y + 4.0f;
    // At a width of 400 the strip starts 125 px in, and the 7 px gaps leave health and mana 111 px
    // each.
    const float mx = r.x + (r.w - 150.0f) / 2.0f;
    const float e = r.x + r.w - 7.0f;

    // 2. The vitals line: health, conditions, mana. A current value above its maximum fills the bar.
    std::uint32_t h = 0, hmax = 0, m = 0, mmax = 0;
    // Without statistics the four values stay 0, and the bars are still drawn with them.
    if (game.stats) {
        h = game.stats->hp;
        // Raising the maximum also changes the label: 250 health of 200 is written as 250 of 250.
        hmax = std::max<std::uint32_t>(game.stats->max_hp, h);
        m = game.stats->mana;
        mmax = std::max<std::uint32_t>(game.stats->max_mana, m);
    }
    const Color label = srgb(223, 223, 223);
    // The colour steps at whole percents, counted in integers (30 of 100 is 30, not a hair above it).
    const Color health_colour = health_fill(chrome::percent_of(h, hmax));
    chrome::draw_progressbar_outlined(renderer, {ox, oy, mx - 7.0f - ox, 18.0f}, health_colour, vitals_label(h, hmax),
                                      label, bar_fill_fraction(h, hmax));
    app::panels::draw_conditions(renderer, app::panels::condition_bits(game), {mx, oy, 150.0f, 18.0f}, condition_icons);
    chrome::draw_progressbar_outlined(renderer, {mx + 157.0f, oy, e - (mx + 157.0f), 18.0f}, srgb(0, 96, 213),
                                      vitals_label(m, mmax), label, bar_fill_fraction(m, mmax));

    // 3. The shown rows: level, label, then a bar where there is room (the experience row with its text).
    constexpr std::array<std::uint8_t, 3> skill_bar{0, 192, 0};
    for (const auto& [row, rect] : topbar_rects(ox, oy, cw, prefs)) {
        const auto [level, percent] = row_values(game, row);
        const std::string level_text = std::to_string(level);
        const float ly = rect.y + (rect.h - 11.0f) / 2.0f;
        renderer.queue_text(level_text, srgb(204, 198, 182), rect.x + 7.0f, ly, 11.0f);
        // The label starts after the measured width of the level, so a longer number pushes it
        // right and shortens the bar.
        const float lx = rect.x + 7.0f + (renderer.measure_text(level_text, 11.0f) + 7.0f);
        renderer.queue_text(row_labels[row], srgb(130, 126, 118), lx, ly + 1.0f, 9.0f);
        const float bx = lx + (renderer.measure_text(row_labels[row], 9.0f) + 7.0f);
        const float be = rect.x + rect.w - 7.0f;
        // When the texts use up the cell there is no width left for a bar, and the experience
        // text, which is centred on it, is dropped too.
        if (be <= bx) continue;
        const float bh = row == 0 ? 13.0f : 6.0f;
        const float by = rect.y + (rect.h - bh) / 2.0f;
        const Color fill = row == 0 ? srgb(192, 0, 0) : srgb(skill_bar[0], skill_bar[1], skill_bar[2]);
        chrome::draw_progressbar_bordered(renderer, {bx, by, be - bx, bh}, fill, bar_fill_fraction(percent, 100));
        if (row != 0) continue;
        const std::string xp = fmt::format("{} ({}%)", kemu::ui::format::amount(game.stats ? game.stats->experience : 0),
                                           percent);
        const float tx = bx + ((be - bx) - renderer.measure_text(xp, 9.0f)) / 2.0f;
        // Measuring the ink of a fixed "0" keeps the text's height steady whatever characters it
        // holds. Ink 7 px high starting 2 px down puts the text 1 px below the bar's top; without
        // bounds, half a pixel is used.
        const auto ink = renderer.text_ink_bounds("0", 9.0f);
        const float ty = ink ? by + (13.0f - ink->h) / 2.0f - ink->y : by + 0.5f;
        frame::queue_outlined_text(renderer, xp, label, tx, ty, 9.0f);
    }
}

}  // namespace vandel::app::hud_frame
