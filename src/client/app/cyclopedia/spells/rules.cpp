/*
 * Decides which spells the list shows and in what order, which built-in spell a row's words name,
 * and when a second click counts as a double click. The functions work on their arguments and the
 * built-in spell table alone and change no application state. shown_spells runs each row through
 * the filter, then the search, then sorts what is left. Words are matched in two ways: the search
 * finds part of a text with the toolkit's case mapping, while the table lookup needs the whole
 * trimmed text and folds ASCII letters only.
 */
#include "client/app/cyclopedia/spells/rules.hpp"

#include <algorithm>

#include "client/spell_model/table.hpp"
#include "ui/case_mapping.hpp"

namespace vandel::app::cyclopedia::spells {

namespace {

using kemu::game::cyclopedia::SpellRow;

// Bytes outside A to Z pass unchanged, whatever the locale.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool kept_by(const SpellRow& row, SpellFilter filter) {
    switch (filter) {
        case SpellFilter::All: return true;
        // Each vocation mask joins a base bit with the one four places higher, the same pairs
        // spell_vocations_text names: a row with only 0x10 is kept here too.
        case SpellFilter::Sorcerer: return (row.vocations & 0x11) != 0;
        case SpellFilter::Druid: return (row.vocations & 0x22) != 0;
        case SpellFilter::Paladin: return (row.vocations & 0x44) != 0;
        case SpellFilter::Knight: return (row.vocations & 0x88) != 0;
        case SpellFilter::Instant: return row.kind == "instant";
        case SpellFilter::Rune: return row.kind == "rune";
    }
    return false;
}

}  // namespace

std::uint8_t spell_group(std::string_view group) {
    if (group == "Attack") return 1;
    if (group == "Healing") return 2;
    return 3;
}

std::vector<std::tuple<std::uint16_t, std::string, std::uint8_t>> shown_spells(std::span<const SpellRow> rows,
                                                                               SpellFilter filter, std::string_view search) {
    // The search is folded but not trimmed, so a blank typed into it has to match as well.
    const std::string needle = kemu::ui::case_mapping::lower(search);
    struct Entry {
        std::string key;
        // Points into the caller's rows, so no row is copied before the sorted result is written.
        const SpellRow* row;
    };
    std::vector<Entry> entries;
    for (const auto& row : rows) {
        if (!kept_by(row, filter)) continue;
        std::string key = kemu::ui::case_mapping::lower(row.name);
        // A match in either the name or the words keeps the row; an empty search keeps all that
        // passed the filter.
        if (!needle.empty() && key.find(needle) == std::string::npos &&
            kemu::ui::case_mapping::lower(row.words).find(needle) == std::string::npos) {
            continue;
        }
        entries.push_back({std::move(key), &row});
    }
    if (entries.size() >= 2) std::ranges::stable_sort(entries, {}, &Entry::key);
    std::vector<std::tuple<std::uint16_t, std::string, std::uint8_t>> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.emplace_back(e.row->id, e.row->name, spell_group(e.row->group));
    return out;
}

std::string_view trim_blanks(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    // Without this exit a text of blanks alone would make substr throw, since npos lies past the
    // end.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::size_t> local_spell_index(std::string_view words) {
    const std::string_view wanted = trim_blanks(words);
    // Blank words name no spell, so they never reach the table.
    if (wanted.empty()) return std::nullopt;
    const auto table = spell_model::table();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view w = table[i].words;
        if (w.size() == wanted.size() && std::ranges::equal(w, wanted, {}, lower_ascii, lower_ascii)) return i;
    }
    return std::nullopt;
}

bool is_double_click(const std::optional<std::pair<kemu::base::SteadyTime, std::uint16_t>>& last, std::uint16_t id,
                     kemu::base::SteadyTime now) {
    if (!last || last->second != id) return false;
    // A time before the last click counts as no time passed, so it still makes a double click. On
    // the same row 399 ms is one and 400 ms is not.
    const auto since = now > last->first ? now - last->first : kemu::base::SteadyTime::duration::zero();
    return since < double_click_window;
}

}  // namespace vandel::app::cyclopedia::spells
