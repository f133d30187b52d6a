#pragma once
// The skills panel's rows: the character's values in a fixed order, the bars towards the next level that the
// player can hide row by row, and the level tooltip with the experience rate of the tracker below.

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "graphics/color.hpp"
#include "ui/strings.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::app::panels {

using kemu::graphics::Rect;

// Which value a row shows: kind 0 experience, 1 level, 2 hit points, 3 mana, 4 soul, 5 capacity, 6 speed,
// 7 magic level, 8 a fighting skill (index 0-6). Skill ids compare their index too.
struct SkillRowId {
    std::uint8_t kind = 0;
    std::uint8_t index = 0;
    bool operator==(const SkillRowId& o) const { return kind == o.kind && (kind != 8 || index == o.index); }
    bool operator<(const SkillRowId& o) const {
        return kind != o.kind ? kind < o.kind : kind == 8 && index < o.index;
    }
    // The two bytes a message carries, and back.
    std::uint64_t packed() const { return std::uint64_t{kind} | (std::uint64_t{index} << 8); }
    static SkillRowId unpack(std::uint64_t v) {
        return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF)};
    }
};

// The bar's colour family: level and magic level, or the fighting skills.
enum class BarTone : std::uint8_t { Level = 0, Skill = 1 };

struct SkillRow {
    std::string value;
    std::optional<std::string> tooltip;
    kemu::ui::strings::Str label = 0;
    std::uint8_t percent = 0;
    std::optional<BarTone> tone;  // none: no bar
    SkillRowId id;
    bool low = false;  // hit points or mana below 30 % of their maximum
};

// Experience samples of one character, at most one per 30 s and at most 30 of them, oldest first.
struct ExpTracker {
    std::optional<std::uint32_t> owner;
    std::deque<std::pair<std::uint32_t, kemu::base::SteadyTime>> samples;

    void sample(std::uint32_t creature, std::uint32_t experience, kemu::base::SteadyTime now);
    // Experience per hour over the samples' span; none while the span is 0. A loss (a death) gives 0.
    std::optional<std::int64_t> rate() const;
};

using HiddenBars = std::set<SkillRowId>;

// The experience a level needs: (50n³ - 300n² + 850n) / 3 - 200.
std::int64_t experience_for_level(std::uint32_t level);
// "{percent}% to the next level" with 100 - percent (0 above 100).
std::string to_go(std::uint8_t percent);
// The rows of the character in their fixed order: the values when the stats are known, then the skills
// when they are known.
std::vector<SkillRow> rows_for(const kemu::game::GameState& game, const ExpTracker& tracker);

// Whether a row's bar shows: it has a tone and the player did not hide it.
bool bar_shown(const SkillRow& row, const HiddenBars& hidden);
// The rectangles clipped vertically to the band.
std::vector<Rect> row_rects(const std::vector<Rect>& rects, float band_top, float band_bottom);

}  // namespace vandel::app::panels
