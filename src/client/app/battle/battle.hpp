#pragma once
// The battle list's part of the application: its filters and order as loaded for the character in play,
// this frame's entries, and the ages and numbers that outlive a frame. UI thread.

#include <optional>
#include <vector>

#include "base/clock.hpp"
#include "client/hud/battle/battle.hpp"
#include "client/persist/records.hpp"

namespace vandel::app::battle {

struct State {
    hud::battle::BattleFilters filters;
    bool hide_filters = false;
    // The character whose record "battle" was last loaded.
    std::optional<persist::CharacterKey> prefs_owner;
    std::vector<hud::battle::BattleEntry> entries;
    hud::battle::Ages ages;
    // "now" of the ages is milliseconds since this, set on first use.
    std::optional<kemu::base::SteadyTime> clock_start;
};

// Milliseconds since `start`, saturating; 0 before it.
std::uint64_t millis_since(kemu::base::SteadyTime start, kemu::base::SteadyTime now);

}  // namespace vandel::app::battle
