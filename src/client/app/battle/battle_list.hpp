#pragma once
// The battle list's model: the creatures around the player on its floor within the visible window, filtered
// by kind, numbered in order of appearance, timed by their current stay in view, sorted one of five ways
// and cut to 30; and the per-character record "battle" that keeps the filters and the order. UI thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text.hpp"
#include "game/world.hpp"

namespace vandel::app::battle {

inline constexpr std::size_t max_entries = 30;
inline constexpr float row_height = 22;
// Range of the list around the player: the visible window of 15 x 11 squares.
inline constexpr int range_x = 7, range_y = 5;
// A creature out of view no longer than this keeps its screen-age time.
inline constexpr std::uint64_t screen_age_grace_ms = 250;
// Numbering restarts once it reaches this.
inline constexpr std::uint64_t sequence_wrap = 1000;

// Creature kinds by id range.
inline bool is_npc(std::uint32_t id) { return id >= 0x80000000u; }
inline bool is_player(std::uint32_t id) { return id < 0x40000000u; }
inline bool is_monster(std::uint32_t id) { return !is_npc(id) && !is_player(id); }

struct BattleEntry {
    std::string name;
    std::uint32_t id = 0;
    std::uint32_t distance = 0;  // max(|dx|, |dy|)
    std::array<std::uint8_t, 4> colours{};  // head, body, legs, feet
    std::uint16_t look_type = 0;
    std::uint16_t look_item = 0;
    kemu::game::world::Position position;
    std::uint8_t health = 0;
    std::uint8_t skull = 0;
    std::uint8_t shield = 0;
    bool operator==(const BattleEntry&) const = default;
};

enum class BattleSort : std::uint8_t { Name = 0, Distance = 1, Health = 2, Age = 3, ScreenAge = 4 };
inline constexpr std::size_t sort_count = 5;

struct SortNames {
    std::string_view record;   // in the record "battle"
    std::string_view tooltip;  // in the sort button's "Sort by {key}"
    std::string_view menu;     // in the sort menu
};
inline constexpr std::array<SortNames, sort_count> SORTS{{
    {"name", "name", "Name"},
    {"distance", "distance", "Distance"},
    {"health", "health", "HP"},
    {"age", "appearance", "Total age"},
    {"screenage", "screen age", "Screen age"},
}};

struct BattleFilters {
    std::uint8_t hide_players = 0;
    std::uint8_t hide_monsters = 0;
    std::uint8_t hide_npcs = 0;
    std::uint8_t hide_skulls = 0;
    std::uint8_t hide_party = 0;
    std::uint8_t order = 0;  // 0 ascending, 1 descending
    BattleSort sort = BattleSort::Name;
    bool operator==(const BattleFilters&) const = default;
};

// One filter toggle of the strip: pressed while its field is 0.
struct FilterToggle {
    std::string_view key;
    std::uint16_t label;    // string id
    std::uint16_t tooltip;  // string id
    std::uint8_t BattleFilters::*field;
    std::string_view record;  // its line in the record "battle"
};
inline constexpr std::array<FilterToggle, 5> FILTERS{{
    {"players", 34, 178, &BattleFilters::hide_players, "hide_players"},
    {"monsters", 35, 179, &BattleFilters::hide_monsters, "hide_monsters"},
    {"npcs", 36, 180, &BattleFilters::hide_npcs, "hide_npcs"},
    {"skulled", 37, 181, &BattleFilters::hide_skulls, "hide_skulls"},
    {"party", 38, 182, &BattleFilters::hide_party, "hide_party"},
}};

// What outlives one frame: the first-seen times and sequence numbers. Cleared on leaving the world.
struct Ages {
    struct Seen {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    std::unordered_map<std::uint32_t, Seen> seen;
    std::unordered_map<std::uint32_t, std::uint64_t> sequence;
    std::uint64_t next_sequence = 0;
};

// Algorithm 1: the creatures of the player's floor in range that pass the filters, unsorted.
std::vector<BattleEntry> gather_entries(const kemu::game::world::WorldMap& map, kemu::game::world::Position player,
                                        std::uint32_t own_id, const BattleFilters& filters);
// Algorithm 2: updates first-seen times and sequence numbers for this frame's entries at `now_ms`.
void update_ages(Ages& ages, const std::vector<BattleEntry>& entries, std::uint64_t now_ms);
// Algorithm 3: the stable sort by the filters' order, ties by sequence number, then reversed when descending.
void sort_entries(std::vector<BattleEntry>& entries, const BattleFilters& filters, const Ages& ages);

// The record "battle": eight lines; reading starts from the defaults and skips what it does not know.
// `lines`, when given, counts the lines taken and those skipped (a key it does not know, a value its writer
// never writes), and as missing each of the eight keys the text lacks.
std::string battle_prefs_blob(const BattleFilters& filters, bool hide_filters);
std::pair<BattleFilters, bool> parse_battle_prefs(std::string_view text, kemu::base::Decoded* lines = nullptr);

// The health bar's colour for a percent (sRGB).
std::array<std::uint8_t, 3> health_colour(std::uint8_t percent);

}  // namespace vandel::app::battle
