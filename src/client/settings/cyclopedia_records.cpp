/*
 * Turns three sets of player choices into line-based text and back: values by id, a set of ids,
 * and a list of creature names. Each reader walks the text line by line, passes over blank lines
 * uncounted, and reports every other line to the optional tally as taken or skipped. The two id
 * records are written in ascending order because their containers are sorted, while creature names
 * keep the caller's order.
 */
#include "client/settings/cyclopedia_records.hpp"

#include <algorithm>
#include <string>

#include "base/text.hpp"
#include "base/unicode_space.hpp"
#include "ui/case_mapping.hpp"

namespace vandel::settings {

namespace {

// Each side of a record line is trimmed of Unicode white space before the number rules apply.
template <typename T>
std::optional<T> record_number(std::string_view text) {
    return kemu::base::parse_unsigned<T>(kemu::base::trim_unicode(text));
}

void count_record(kemu::base::Decoded* lines, bool whole) {
    if (lines != nullptr) lines->count(whole);
}

}  // namespace

std::string encode_cyclopedia_values(const std::map<std::uint16_t, std::uint64_t>& values) {
    std::string out;
    for (const auto& [id, value] : values) out += std::to_string(id) + '=' + std::to_string(value) + '\n';
    return out;
}

std::map<std::uint16_t, std::uint64_t> decode_cyclopedia_values(std::string_view text, kemu::base::Decoded* lines) {
    std::map<std::uint16_t, std::uint64_t> values;
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        if (kemu::base::trim_unicode(line).empty()) return;
        // The first '=' divides the line, so "100=5=6" has the value part "5=6", which is no
        // number, and the line is skipped.
        const std::size_t eq = line.find('=');
        const bool pair = eq != std::string_view::npos;
        const auto id = pair ? record_number<std::uint16_t>(line.substr(0, eq)) : std::nullopt;
        const auto value = pair ? record_number<std::uint64_t>(line.substr(eq + 1)) : std::nullopt;
        count_record(lines, id && value);
        // Assignment lets a later line for an id replace the earlier value; a later line that does
        // not read leaves it standing.
        if (id && value) values[*id] = *value;
    });
    return values;
}

std::string encode_cyclopedia_tracked(const std::set<std::uint16_t>& ids) {
    std::string out;
    for (const std::uint16_t id : ids) out += std::to_string(id) + '\n';
    return out;
}

std::set<std::uint16_t> decode_cyclopedia_tracked(std::string_view text, kemu::base::Decoded* lines) {
    std::set<std::uint16_t> ids;
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        if (kemu::base::trim_unicode(line).empty()) return;
        const auto id = record_number<std::uint16_t>(line);
        count_record(lines, id.has_value());
        if (id) ids.insert(*id);
    });
    return ids;
}

std::string bestiary_tracked_name(std::string_view name) {
    // Stripping precedes trimming because a control character at an end could otherwise shield the
    // blank beside it.
    return kemu::ui::case_mapping::lower(kemu::base::trim_unicode(kemu::base::strip_control(name)));
}

std::string encode_bestiary_tracked(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += '\n';
        out += bestiary_tracked_name(names[i]);
    }
    return out;
}

std::vector<std::string> decode_bestiary_tracked(std::string_view text, kemu::base::Decoded* lines) {
    std::vector<std::string> names;
    kemu::base::for_each_record_line(text, [&](std::string_view line) {
        // The writer keeps no control character; it writes repeats and more than the ten names read.
        if (!kemu::base::trim_unicode(line).empty()) count_record(lines, kemu::base::strip_control(line) == line);
        // The limit is on names kept, not on lines, and comes after the count, so lines past the
        // tenth name are still tallied.
        if (names.size() >= kBestiaryTrackedMax) return;
        std::string name = bestiary_tracked_name(line);
        // "Dragon" and " DRAGON " both become "dragon", so the second is dropped as a repeat.
        if (name.empty() || std::ranges::find(names, name) != names.end()) return;
        names.push_back(std::move(name));
    });
    return names;
}

}  // namespace vandel::settings
