/*
 * Keeps a character's marks, turns them into text lines and back, and lays them out on a map view.
 * Decoding feeds each valid line through the same add() that the client uses, so cleaning, the
 * icon limit and the one-mark-per-square rule apply to loaded marks too. Layout filters by floor
 * and keeps list order, so a later mark ends up above an earlier one.
 */
#include "client/mapmarks/map_marks.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/text.hpp"

namespace vandel::mapmarks {

std::size_t MapMarks::remove(kemu::game::world::Position at) {
    return std::erase_if(marks, [&](const MapMark& m) { return m.x == at.x && m.y == at.y && m.z == at.z; });
}

void MapMarks::add(kemu::game::world::Position at, std::uint8_t icon, std::string_view text) {
    // Removing first keeps one mark per square and moves an edited mark to the end of the list, on
    // top of the others.
    remove(at);
    marks.push_back({clean_description(text), at.x, at.y, at.z, std::min(icon, max_icon)});
}

std::vector<MapMark> MapMarks::on_floor(std::uint8_t floor) const {
    std::vector<MapMark> out;
    std::ranges::copy_if(marks, std::back_inserter(out), [&](const MapMark& m) { return m.z == floor; });
    return out;
}

// Control characters go before the cut, so they do not use up any of the 100 places.
std::string clean_description(std::string_view text) {
    // Characters, not bytes: a UTF-8 sequence counts once and is never cut.
    return std::string(kemu::base::first_characters(kemu::base::strip_control(text), max_description));
}

std::string encode_map_marks(const MapMarks& marks) {
    std::string out;
    for (const MapMark& m : marks.marks) {
        // The list is public and may hold text that never went through add(); cleaning again drops
        // line breaks that would split the record in two.
        out += fmt::format("{},{},{},{},{}\n", m.x, m.y, m.z, m.icon, clean_description(m.description));
    }
    return out;
}

namespace {

// Decimal digits with an optional leading '+', blanks around them; nothing else, nothing out of range.
template <class T>
std::optional<T> mark_number(std::string_view part) {
    const auto first = part.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    part = part.substr(first, part.find_last_not_of(" \t") - first + 1);
    // from_chars does not accept a leading '+', so it is taken off here; the digit test that
    // follows then refuses "+-5" and "-5".
    if (part.starts_with('+')) part.remove_prefix(1);
    if (part.empty() || part.front() < '0' || part.front() > '9') return std::nullopt;
    T value{};
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // Both tests are needed: "256" for an 8-bit number fails with an error code, while "7x" parses
    // as 7 but stops before the end.
    if (ec != std::errc{} || ptr != part.data() + part.size()) return std::nullopt;
    return value;
}

// One mark line: four numbers, then the rest of the line (commas and all) as the description.
std::optional<MapMark> decode_mark(std::string_view line) {
    std::array<std::string_view, 4> parts;
    std::string_view rest = line;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            // Only the fourth number may lack a comma after it: "10,20,7,3" is a mark with an
            // empty description, "10,20,7" is no mark.
            if (k < 3) return std::nullopt;
            parts[k] = rest;
            rest = {};
            break;
        }
        parts[k] = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    const auto x = mark_number<std::uint16_t>(parts[0]);
    const auto y = mark_number<std::uint16_t>(parts[1]);
    const auto z = mark_number<std::uint8_t>(parts[2]);
    const auto icon = mark_number<std::uint8_t>(parts[3]);
    if (!x || !y || !z || !icon || *z > 15 || *icon > max_icon) return std::nullopt;
    return MapMark{std::string(rest), *x, *y, *z, *icon};
}

}  // namespace

MapMarks decode_map_marks(std::string_view text, kemu::base::Decoded* lines) {
    MapMarks out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // Blank lines are neither marks nor errors, so they are passed over before the count.
        if (kemu::base::trim(line).empty()) continue;
        const auto mark = decode_mark(line);
        if (lines != nullptr) lines->count(mark.has_value());
        if (mark) out.add({mark->x, mark->y, mark->z}, mark->icon, mark->description);
    }
    return out;
}

std::vector<PlacedMark> placed_marks(const MapMarks& marks, std::uint8_t floor, const kemu::graphics::Rect& view,
                                     std::int32_t centre_x, std::int32_t centre_y, float zoom) {
    // Icons shrink with the zoom but never grow past 11 pixels or below 3: zoom 2 gives 11, 0.5
    // gives 6 (5.5 rounded), 0.1 gives 3.
    const float s = std::max(std::round(std::min(zoom, 1.0f) * 11.0f), 3.0f);
    std::vector<PlacedMark> out;
    for (const MapMark& m : marks.on_floor(floor)) {
        // The icon is centred on its square's offset from the view's middle, then rounded to a
        // whole pixel: in a view at x 0, 200 wide, a mark 10 squares east at zoom 2 gets 100 + 20
        // - 5.5 = 114.5, so 115.
        const float left = std::round(view.x + view.w / 2 + static_cast<float>(m.x - centre_x) * zoom - s / 2);
        const float top = std::round(view.y + view.h / 2 + static_cast<float>(m.y - centre_y) * zoom - s / 2);
        if (view.x < left + s && left < view.x + view.w && view.y < top + s && top < view.y + view.h) {
            out.push_back({m, {left, top, s, s}});
        }
    }
    return out;
}

}  // namespace vandel::mapmarks
