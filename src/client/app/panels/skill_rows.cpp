/*
 * Builds the skills panel's rows from the game state and works out where they stand. rows_for
 * makes the rows, drawing on the tracker's samples for the hourly rate in the level tooltip.
 * row_layout stacks them and row_rects clips them to the visible band; both keep one rectangle per
 * row in the same order, so an index into the rectangles is also an index into the rows. Heights
 * depend on the hidden bars and the metrics, so content_height must get the same ones as
 * row_layout.
 */
#include "client/app/panels/skills.hpp"
#include "client/app/panels/skills_panel.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/app/panels/own_creature.hpp"
#include "game/game_state.hpp"
#include "ui/format.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::panels {

namespace ks = kemu::ui::strings;

namespace {

constexpr std::uint32_t full_experience_limit = 1'000'000'000;

std::string line(ks::Str key, std::string_view name, std::string value) {
    return std::string(ks::Text::fmt(key, {{name, value}}).resolve().view());
}

// True below 30 percent: 299 of 1000 gives 29 and is low, 300 gives 30 and is not. An unknown
// maximum of 0 is never low, which also avoids dividing by zero.
bool low(std::uint16_t current, std::uint16_t maximum) {
    return maximum != 0 && std::uint32_t{current} * 100 / maximum < 30;
}

std::string level_tooltip(const kemu::game::PlayerStats& stats, const ExpTracker& tracker) {
    const std::uint32_t next = std::min<std::uint32_t>(std::uint32_t{stats.level} + 1, 65535);
    // Clamped at 0 for experience already past the next level's threshold; the cast to unsigned
    // below relies on it.
    const std::int64_t left = std::max<std::int64_t>(0, experience_for_level(next) - stats.experience);
    std::string out = to_go(stats.level_percent);
    out += '\n' + line(500, "amount", kemu::ui::format::amount(static_cast<std::uint64_t>(left)));
    // The rate must be positive because the time left divides by it. With 5000 to go at 20000 an
    // hour, that is 15 minutes, passed on as 900 seconds.
    if (const auto rate = tracker.rate(); rate && *rate > 0) {
        out += '\n' + line(501, "amount", kemu::ui::format::amount(static_cast<std::uint64_t>(*rate)));
        const auto minutes = static_cast<std::uint64_t>(
            std::floor(static_cast<double>(left) / static_cast<double>(*rate) * 60.0));
        out += '\n' + line(502, "time", kemu::ui::format::countdown(minutes * 60));
    }
    return out;
}

std::uint16_t speed_of(const kemu::game::GameState& game) {
    // The creature on the map comes first; the reported speed list serves when it is not found
    // there, and 0 when neither knows it.
    if (const auto* own = own_creature(game)) return own->speed;
    const auto found = std::ranges::find(game.marks->creature_speeds, game.player_id, &kemu::game::CreatureSpeed::creature_id);
    return found != game.marks->creature_speeds.end() ? found->speed : 0;
}

}  // namespace

std::int64_t experience_for_level(std::uint32_t level) {
    const std::int64_t n = level;
    // The division is exact for whole levels: level 8 gives 13200 / 3 - 200 = 4200, and level 1
    // gives 0. The cube needs 64 bits at high levels.
    return (50 * n * n * n - 300 * n * n + 850 * n) / 3 - 200;
}

std::string to_go(std::uint8_t percent) {
    return line(499, "percent", std::to_string(percent <= 100 ? 100 - percent : 0));
}

std::vector<SkillRow> rows_for(const kemu::game::GameState& game, const ExpTracker& tracker) {
    namespace fmt_ = kemu::ui::format;
    std::vector<SkillRow> rows;
    if (const auto& stats = game.stats) {
        // Exactly 1,000,000,000 is still written in full; above it the thousands are cut off, not
        // rounded, so 1,234,567,890 becomes 1,234,567 thousand.
        const std::string experience = stats->experience > full_experience_limit
                                           ? fmt_::amount(stats->experience / 1000) + "K"
                                           : fmt_::amount(stats->experience);
        // The pair in braces is the row's id, by which hidden bars and toggle messages find it, so
        // it must stay unique and keep its value between frames.
        rows.push_back({experience, std::nullopt, 484, 0, std::nullopt, {0, 0}, false});
        rows.push_back({std::to_string(stats->level), level_tooltip(*stats, tracker), 485,
                        std::min<std::uint8_t>(stats->level_percent, 100), BarTone::Level, {1, 0}, false});
        rows.push_back({fmt_::amount(stats->hp), std::nullopt, 486, 0, std::nullopt, {2, 0}, low(stats->hp, stats->max_hp)});
        rows.push_back(
            {fmt_::amount(stats->mana), std::nullopt, 487, 0, std::nullopt, {3, 0}, low(stats->mana, stats->max_mana)});
        rows.push_back({fmt_::amount(stats->soul), std::nullopt, 488, 0, std::nullopt, {4, 0}, false});
        rows.push_back({fmt_::amount(stats->capacity), std::nullopt, 489, 0, std::nullopt, {5, 0}, false});
        rows.push_back({fmt_::amount(speed_of(game)), std::nullopt, 490, 0, std::nullopt, {6, 0}, false});
        rows.push_back({std::to_string(stats->magic_level), to_go(stats->magic_level_percent), 491,
                        std::min<std::uint8_t>(stats->magic_level_percent, 100), BarTone::Level, {7, 0}, false});
    }
    if (const auto& skills = game.skills) {
        for (std::uint8_t i = 0; i < skills->size(); ++i) {
            const auto& skill = (*skills)[i];
            // Text keys run on from 492, so the skills' order must match the order of the texts.
            // The id's second number tells the skills apart under the shared 8.
            rows.push_back({std::to_string(skill.level), to_go(skill.percent), static_cast<ks::Str>(492 + i),
                            std::min<std::uint8_t>(skill.percent, 100), BarTone::Skill, {8, i}, false});
        }
    }
    return rows;
}

void ExpTracker::sample(std::uint32_t creature, std::uint32_t experience, kemu::base::SteadyTime now) {
    // Another character's experience would distort the rate, so a change of creature starts
    // afresh.
    if (owner != creature) {
        owner = creature;
        samples.clear();
    }
    // Keeps samples at least 30 seconds apart, however often it is called. With 30 kept, a full
    // window spans at least 29 gaps, or 14.5 minutes.
    if (!samples.empty() && now - samples.back().second < std::chrono::seconds(30)) return;
    samples.emplace_back(experience, now);
    while (samples.size() > 30) samples.pop_front();
}

std::optional<std::int64_t> ExpTracker::rate() const {
    if (samples.empty()) return std::nullopt;
    const auto& [first_exp, first_at] = samples.front();
    const auto& [last_exp, last_at] = samples.back();
    const auto span = std::chrono::duration_cast<std::chrono::seconds>(last_at - first_at).count();
    // A single sample has no span, so there is no rate until a second one is kept.
    if (span <= 0) return std::nullopt;
    const std::int64_t gained = std::int64_t{last_exp} - std::int64_t{first_exp};
    // Scaled to an hour: 5000 gained in 600 seconds gives 30000. A net loss, as the signed
    // difference allows, reads as 0.
    return std::max<std::int64_t>(0, gained * 3600 / span);
}

RowMetrics RowMetrics::of(const kemu::ui::tree::Ui* tree) {
    RowMetrics out;
    // The default height is the minimum; a taller line is rounded up to a whole number, and
    // without a tree the default stands.
    if (tree) out.text = std::max(out.text, std::ceil(tree->metrics.line_height(kemu::ui::scale::TextSize{10}.px())));
    return out;
}

bool bar_shown(const SkillRow& row, const HiddenBars& hidden) { return row.tone && !hidden.contains(row.id); }

// The scroll offset comes in through `top`, which the caller moves up by it, so rows may start
// above the band.
std::vector<Rect> row_layout(const std::vector<SkillRow>& rows, const HiddenBars& hidden, float x, float top,
                             float width, RowMetrics metrics) {
    std::vector<Rect> out;
    float y = top;
    for (const SkillRow& row : rows) {
        const float h = metrics.height(bar_shown(row, hidden));
        out.push_back({x, y, width, h});
        y += h;
    }
    return out;
}

std::vector<Rect> row_rects(const std::vector<Rect>& rects, float band_top, float band_bottom) {
    std::vector<Rect> out;
    for (const Rect& r : rects) {
        const float top = std::max(r.y, band_top), bottom = std::min(r.y + r.h, band_bottom);
        // A row outside the band stays in the list with height 0, keeping the indexes aligned. For
        // a band from 100 to 200, a row at 90 of height 20 becomes 100 with height 10.
        out.push_back({r.x, top, r.w, std::max(0.0f, bottom - top)});
    }
    return out;
}

float content_height(const std::vector<SkillRow>& rows, const HiddenBars& hidden, RowMetrics metrics) {
    // Starts with 4 of spare space, so even an empty list has a height.
    float h = 4.0f;
    for (const SkillRow& row : rows) h += metrics.height(bar_shown(row, hidden));
    return h;
}

}  // namespace vandel::app::panels
