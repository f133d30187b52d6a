#pragma once
// What the battle list feature (battle_feature.hpp) holds: its filters and order as loaded for the character in
// play, this frame's entries, and the ages and numbers that outlive a frame. UI thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/app/battle/battle_list.hpp"
#include "client/persist/records.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::app::battle {

// What the shown entries were made from: the same world state, filters and millisecond give the same
// entries and leave the ages as they are, so the list is gathered once however often a frame asks.
struct ListSource {
    // Held, so that a later state cannot take its address while it is remembered.
    std::shared_ptr<const kemu::game::GameState> game;
    BattleFilters filters;
    std::uint64_t now_ms = 0;
    bool operator==(const ListSource&) const = default;
};

struct State {
    BattleFilters filters;
    bool hide_filters = false;
    // The character whose record "battle" was last loaded.
    std::optional<persist::CharacterKey> prefs_owner;
    std::vector<BattleEntry> entries;
    Ages ages;
    // "now" of the ages is milliseconds since this, set on first use.
    std::optional<kemu::base::SteadyTime> clock_start;
    // What `entries` were last made from.
    std::optional<ListSource> entries_source;
    // The entries of one world state and filters (its millisecond unused) in map order, before ageing; the
    // last sort of them and the ages it read, (first seen, number) per entry: a sort reads nothing else, so a
    // later millisecond that moves none of those ages gives the same order.
    std::optional<ListSource> gathered_from;
    std::vector<BattleEntry> gathered;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sorted_ages;
    std::vector<BattleEntry> sorted;
    std::uint64_t sorts = 0;  // sorts made so far
};

// Milliseconds since `start`, saturating; 0 before it.
std::uint64_t millis_since(kemu::base::SteadyTime start, kemu::base::SteadyTime now);

}  // namespace vandel::app::battle
