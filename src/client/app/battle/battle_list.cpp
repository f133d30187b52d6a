/*
 * Decides which creatures the battle list holds and in what order, and turns the filters and order
 * into text and back. gather_entries filters the tiles around the player, update_ages stamps and
 * numbers the creatures found, and sort_entries orders them by the chosen key and those numbers.
 * The ages must be updated before the sort, because a creature without a time or number sorts as
 * the newest. Ages carries the state from frame to frame and belongs to the caller.
 */
#include "client/app/battle/battle_list.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "base/text.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::battle {

namespace world = kemu::game::world;

namespace {

using kemu::base::trim;

// Negative, zero or positive as a orders before, with or after b by the chosen key alone.
int compare_key(const BattleEntry& a, const BattleEntry& b, BattleSort sort, const Ages& ages,
                const std::string& lower_a, const std::string& lower_b) {
    const auto three_way = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (sort) {
        case BattleSort::Name: return three_way(lower_a, lower_b);
        case BattleSort::Distance: return three_way(a.distance, b.distance);
        case BattleSort::Health: return three_way(a.health, b.health);
        // Every pair ties here, so the sequence number that sort_entries falls back on decides:
        // total age is the order in which creatures were numbered.
        case BattleSort::Age: return 0;
        case BattleSort::ScreenAge: {
            const auto first = [&](std::uint32_t id) {
                const auto it = ages.seen.find(id);
                return it == ages.seen.end() ? std::numeric_limits<std::uint64_t>::max() : it->second.first;
            };
            // Creatures that came into view in the same frame share one start time, tie here and
            // are split by their sequence numbers.
            return three_way(first(a.id), first(b.id));
        }
    }
    return 0;
}

}  // namespace

std::vector<BattleEntry> gather_entries(const world::WorldMap& map, world::Position player, std::uint32_t own_id,
                                        const BattleFilters& filters) {
    std::vector<BattleEntry> out;
    map.for_each_tile([&](world::Position p, const world::TileView& tile) {
        if (p.z != player.z) return;
        const int dx = int{p.x} - int{player.x}, dy = int{p.y} - int{player.y};
        if (std::abs(dx) > range_x || std::abs(dy) > range_y) return;
        for (const world::Thing& thing : tile) {
            const auto* c = std::get_if<world::Creature>(&thing);
            if (c == nullptr || c->id == own_id || c->health == 0) continue;
            // An invisible player is still listed; an invisible monster or NPC is not.
            if (c->outfit.look_type == 0 && c->outfit.look_item == 0 && !is_player(c->id)) continue;
            if (is_npc(c->id) && filters.hide_npcs) continue;
            if (is_monster(c->id) && filters.hide_monsters) continue;
            // hide_skulls drops the players that have no skull and keeps those that have one;
            // monsters and NPCs are not touched by it.
            if (is_player(c->id) && (filters.hide_players || (filters.hide_skulls && c->skull == 0))) continue;
            if (c->shield >= 3 && filters.hide_party) continue;
            const auto& o = c->outfit;
            out.push_back({c->name, c->id, static_cast<std::uint32_t>(std::max(std::abs(dx), std::abs(dy))),
                           {o.head, o.body, o.legs, o.feet}, o.look_type, o.look_item, p, c->health, c->skull,
                           c->shield});
        }
    });
    return out;
}

void update_ages(Ages& ages, const std::vector<BattleEntry>& entries, std::uint64_t now_ms) {
    if (entries.empty()) return;
    std::vector<std::uint32_t> ids;
    ids.reserve(entries.size());
    for (const auto& e : entries) ids.push_back(e.id);
    // Creatures that appear in the same frame are numbered by ascending id, so their order does
    // not depend on how the map was walked.
    std::ranges::sort(ids);
    for (const std::uint32_t id : ids) {
        // 1. A short absence keeps the stay's start.
        const auto seen = ages.seen.find(id);
        // The inner test keeps the unsigned subtraction from wrapping when the clock has not moved
        // past the last sighting; the gap is then 0. With a last sighting at 1000, a return at
        // 1250 continues the stay and one at 1251 begins a new one.
        const bool back_soon = seen != ages.seen.end() &&
                               (now_ms > seen->second.last ? now_ms - seen->second.last : 0) <= screen_age_grace_ms;
        if (back_soon) {
            seen->second.last = now_ms;
        } else {
            // Only the screen age starts over. The sequence number is left alone, so a creature
            // that comes back keeps its place by total age until the numbering restarts.
            ages.seen[id] = {now_ms, now_ms};
        }
        // 2. Numbers in order of appearance; at the wrap everything not in view this frame is forgotten.
        if (ages.sequence.contains(id)) continue;
        if (ages.next_sequence >= sequence_wrap) {
            ages.next_sequence = 0;
            ages.sequence.clear();
            std::erase_if(ages.seen, [&](const auto& kv) { return kv.second.last != now_ms; });
        }
        ages.sequence[id] = ages.next_sequence++;
    }
}

void sort_entries(std::vector<BattleEntry>& entries, const BattleFilters& filters, const Ages& ages) {
    const auto sequence = [&](std::uint32_t id) {
        const auto it = ages.sequence.find(id);
        return it == ages.sequence.end() ? std::numeric_limits<std::uint64_t>::max() : it->second;
    };
    struct Keyed {
        BattleEntry entry;
        std::string lower;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (auto& e : entries) {
        std::string lower = filters.sort == BattleSort::Name ? kemu::ui::widgets::panel::lower_case(e.name) : "";
        keyed.push_back({std::move(e), std::move(lower)});
    }
    // Health 70 numbered 1, 40 numbered 2 and 40 numbered 5 come out as 2, 5, 1 ascending and,
    // once reversed, as 1, 5, 2.
    std::ranges::stable_sort(keyed, [&](const Keyed& a, const Keyed& b) {
        const int by_key = compare_key(a.entry, b.entry, filters.sort, ages, a.lower, b.lower);
        if (by_key != 0) return by_key < 0;
        return sequence(a.entry.id) < sequence(b.entry.id);
    });
    entries.clear();
    for (auto& k : keyed) entries.push_back(std::move(k.entry));
    // Descending reverses the whole result, ties included.
    if (filters.order == 1) std::ranges::reverse(entries);
}

std::string battle_prefs_blob(const BattleFilters& f, bool hide_filters) {
    std::string out;
    for (const auto& toggle : FILTERS) out += fmt::format("{}={}\n", toggle.record, f.*toggle.field ? 1 : 0);
    // The sort's value is used as an index without a check, so BattleSort and SORTS must keep the
    // same order and length.
    return out + fmt::format("sort={}\norder={}\nhide_filters={}\n", SORTS[static_cast<std::size_t>(f.sort)].record,
                             f.order == 1 ? "desc" : "asc", hide_filters ? 1 : 0);
}

std::pair<BattleFilters, bool> parse_battle_prefs(std::string_view text, kemu::base::Decoded* lines) {
    BattleFilters f;
    bool hide_filters = false;
    // The writer writes all eight lines every time.
    static constexpr auto keys = [] {
        std::array<std::string_view, FILTERS.size() + 3> out{};
        for (std::size_t i = 0; i < FILTERS.size(); ++i) out[i] = FILTERS[i].record;
        out[FILTERS.size()] = "sort";
        out[FILTERS.size() + 1] = "order";
        out[FILTERS.size() + 2] = "hide_filters";
        return out;
    }();
    kemu::base::WrittenKeys written(keys);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = trim(line);
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        const std::string_view key = line.substr(0, eq);
        // Without the test, npos + 1 would wrap to 0 and a line lacking '=' would become its own
        // value. Spaces around '=' are kept, so "sort = name" has a key that matches nothing.
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : line.substr(eq + 1);
        const std::uint8_t flag = value == "1" ? 1 : 0;
        // A value its writer writes; any other still reads as the format says (off, ascending, unchanged).
        bool whole = value == "0" || value == "1";
        // The key is noted before its value is judged, so a known key with a bad value counts as
        // skipped and not as missing too.
        if (eq != std::string_view::npos) written.meet(key);
        if (eq == std::string_view::npos) {
            whole = false;
        } else if (key == "order") {
            f.order = value == "desc" ? 1 : 0;
            whole = value == "desc" || value == "asc";
        } else if (key == "sort") {
            const auto named = std::ranges::find(SORTS, value, &SortNames::record);
            // The position in SORTS is the enum's value: "health" stands at index 2, which is
            // BattleSort::Health. An unknown name keeps the sort read so far.
            if (named != SORTS.end()) f.sort = static_cast<BattleSort>(named - SORTS.begin());
            whole = named != SORTS.end();
        } else if (key == "hide_filters") {
            hide_filters = flag == 1;
        } else if (const auto toggle = std::ranges::find(FILTERS, key, &FilterToggle::record); toggle != FILTERS.end()) {
            f.*toggle->field = flag;
        } else {
            whole = false;  // none of the record's keys
        }
        if (lines != nullptr) lines->count(whole);
    }
    written.count_missing(lines);
    return {f, hide_filters};
}

// The tests run from the top down, so each needs only its lower limit: 93 and above get the first
// colour, 92 falls to the second, 60 to the third and 3 to the last.
std::array<std::uint8_t, 3> health_colour(std::uint8_t p) {
    if (p > 92) return {0, 188, 0};
    if (p >= 61) return {80, 161, 80};
    if (p >= 31) return {161, 161, 0};
    if (p >= 9) return {191, 10, 10};
    if (p >= 4) return {145, 15, 15};
    return {133, 12, 12};
}

}  // namespace vandel::app::battle
