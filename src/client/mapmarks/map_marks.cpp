#include "client/mapmarks/map_marks.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace vandel::mapmarks {

std::size_t MapMarks::remove(kemu::game::world::Position at) {
    return std::erase_if(marks, [&](const MapMark& m) { return m.x == at.x && m.y == at.y && m.z == at.z; });
}

std::vector<MapMark> MapMarks::on_floor(std::uint8_t floor) const {
    std::vector<MapMark> out;
    std::ranges::copy_if(marks, std::back_inserter(out), [&](const MapMark& m) { return m.z == floor; });
    return out;
}

std::string clean_description(std::string_view text) {
    // Characters, not bytes: a UTF-8 sequence counts once and is never cut.
    std::string out;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size() && kept < max_description;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        const std::string_view ch = text.substr(i, std::min(len, text.size() - i));
        i += ch.size();
        std::uint32_t code = lead;
        if (ch.size() == 2) code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(ch[1]) & 0x3Fu);
        if (code < 32 || (code >= 127 && code <= 159)) continue;
        out.append(ch);
        ++kept;
    }
    return out;
}

std::string encode_map_marks(const MapMarks& marks) {
    std::string out;
    for (const MapMark& m : marks.marks) {
        out += fmt::format("{},{},{},{},{}\n", m.x, m.y, m.z, m.icon, clean_description(m.description));
    }
    return out;
}

std::optional<MapMarks> decode_map_marks(std::string_view text) {
    MapMarks out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        std::array<unsigned, 4> numbers{};
        for (unsigned& n : numbers) {
            const std::size_t comma = line.find(',');
            if (comma == std::string_view::npos) return std::nullopt;
            const auto [ptr, ec] = std::from_chars(line.data(), line.data() + comma, n);
            if (ec != std::errc{} || ptr != line.data() + comma) return std::nullopt;
            line.remove_prefix(comma + 1);
        }
        if (numbers[0] > 65535 || numbers[1] > 65535 || numbers[2] > 15 || numbers[3] > max_icon) return std::nullopt;
        out.marks.push_back({clean_description(line), static_cast<std::uint16_t>(numbers[0]),
                             static_cast<std::uint16_t>(numbers[1]), static_cast<std::uint8_t>(numbers[2]),
                             static_cast<std::uint8_t>(numbers[3])});
    }
    return out;
}

std::vector<PlacedMark> placed_marks(const MapMarks& marks, std::uint8_t floor, const kemu::graphics::Rect& view,
                                     std::int32_t centre_x, std::int32_t centre_y, float zoom) {
    const float s = std::max(std::round(std::min(zoom, 1.0f) * 11.0f), 3.0f);
    std::vector<PlacedMark> out;
    for (const MapMark& m : marks.on_floor(floor)) {
        const float left = std::round(view.x + view.w / 2 + static_cast<float>(m.x - centre_x) * zoom - s / 2);
        const float top = std::round(view.y + view.h / 2 + static_cast<float>(m.y - centre_y) * zoom - s / 2);
        if (view.x < left + s && left < view.x + view.w && view.y < top + s && top < view.y + view.h) {
            out.push_back({m, {left, top, s, s}});
        }
    }
    return out;
}

}  // namespace vandel::mapmarks
