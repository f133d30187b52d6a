#include "client/app/minimap/minimap.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace vandel::app::minimap {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The value of the record's first "zoom=" line (trimmed), whether the record carries the scale line, and how
// many other lines hold something (later "zoom=" lines among them).
struct ZoomLine {
    std::optional<std::string_view> value;
    bool log2 = false;
    std::size_t other_lines = 0;
};

ZoomLine zoom_line(std::string_view text) {
    ZoomLine out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trim(line);
        if (line == log2_scale_line) {
            out.log2 = true;
        } else if (line.starts_with("zoom=") && !out.value) {
            out.value = trim(line.substr(5));
        } else if (!line.empty()) {
            ++out.other_lines;
        }
    }
    return out;
}

// 2 to the power of a "zoom=" value, n a decimal integer from -5 to 5.
std::optional<float> zoom_value(std::optional<std::string_view> line) {
    if (!line) return std::nullopt;
    // A decimal integer with at most one sign and nothing after it: "+-1", "1.5" and a lone sign are refused.
    std::string_view digits = *line;
    bool negative = false;
    if (digits.starts_with('+') || digits.starts_with('-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    int n = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9' || ec != std::errc{} ||
        ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (negative) n = -n;
    if (n < -5 || n > 5) return std::nullopt;
    return std::ldexp(1.0f, n);
}

}  // namespace

std::optional<float> parse_minimap_prefs(std::string_view text, kemu::base::Decoded* lines) {
    const auto zoom = zoom_line(text);
    const auto value = zoom_value(zoom.value);
    if (lines != nullptr) {
        lines->taken += (zoom.log2 ? 1 : 0) + (value ? 1 : 0);
        lines->skipped += zoom.other_lines + (zoom.value && !value ? 1 : 0);
    }
    return value;
}

std::string encode_minimap_prefs(float zoom) {
    const long n = std::isfinite(zoom) && zoom > 0.0f ? std::lround(std::log2(zoom)) : 0;
    return "zoom=" + std::to_string(n) + "\n";
}

std::optional<float> parse_earlier_minimap_prefs(std::string_view text) {
    const auto line = zoom_line(text);
    if (line.log2) return parse_minimap_prefs(text);
    // What today's form reads is today's: "zoom=2" is 4x, never the 2x an earlier version meant.
    if (!line.value || parse_minimap_prefs(text)) return std::nullopt;
    const std::string_view value = *line.value;
    float zoom = 0;
    const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), zoom);
    // Only a plain positive number: no signs, nothing after it, nothing that is not finite.
    if (value.empty() || ec != std::errc{} || ptr != value.data() + value.size()) return std::nullopt;
    if (!std::isfinite(zoom) || !(zoom > 0.0f)) return std::nullopt;
    // The power of two its rewritten record holds, so that this session and the next show the same zoom.
    return std::exp2(static_cast<float>(std::lround(std::log2(clamp_panel_zoom(zoom)))));
}

float clamp_panel_zoom(float zoom) {
    if (!std::isfinite(zoom)) return 1.0f;
    return std::max(min_panel_zoom, std::min(zoom, max_panel_zoom));
}

namespace towns {

namespace {
struct TownArea {
    std::uint16_t x0, x1, y0, y1;  // inclusive
    std::string_view name;
};
// Our own world's towns.
constexpr std::array<TownArea, 12> areas{{
    {80, 130, 80, 130, "Meadowby"},
    {200, 260, 180, 240, "Ashford"},
    {300, 360, 90, 150, "Brinewick"},
    {420, 480, 300, 360, "Cindermoor"},
    {520, 600, 120, 190, "Dunhollow"},
    {640, 700, 420, 480, "Elmstead"},
    {120, 180, 500, 560, "Fenmarch"},
    {760, 830, 220, 290, "Greywater"},
    {880, 940, 600, 660, "Highcairn"},
    {300, 370, 700, 770, "Ironvale"},
    {1000, 1080, 100, 170, "Juniper Cove"},
    {1100, 1160, 800, 860, "Kestrel Rock"},
}};
}  // namespace

std::optional<std::string_view> town_at(std::uint16_t x, std::uint16_t y) {
    for (const TownArea& a : areas) {
        if (x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1) return a.name;
    }
    return std::nullopt;
}

}  // namespace towns

}  // namespace vandel::app::minimap
