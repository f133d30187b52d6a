/*
 * Converts the window's geometry to and from its saved text, checks a restored position against
 * the monitors and draws the window icon. encode() writes key=value lines; decode() reads them
 * back, taking numbers through parse_decimal(), and tolerates bad or unknown lines as long as a
 * width and a height remain. The functions keep no state between calls, so they can be called in
 * any order.
 */
#include "platform/geometry.hpp"

#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "base/text.hpp"

namespace kemu::platform {
namespace {

// Decimal with an optional leading sign; `allow_minus` only for signed fields.
template <typename T>
std::optional<T> parse_decimal(std::string_view s, bool allow_minus) {
    // std::from_chars takes no leading plus, so it is removed by hand; a second sign after it, as
    // in "+-5", is refused.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return std::nullopt;
    } else if (!s.empty() && s.front() == '-' && !allow_minus) {
        return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole value must be one number in range: "800px" fails because text is left over, and
    // 4294967296 fails for a 32-bit field.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

// A 1000 x 700 window at (-5, 20) that is not maximized gives the lines width=1000, height=700,
// x=-5, y=20 and maximized=0. Without a position the x and y lines are left out.
std::string WindowGeometry::encode(const WindowGeometry& geometry) {
    std::string text = fmt::format("width={}\nheight={}\n", geometry.width, geometry.height);
    if (geometry.position) text += fmt::format("x={}\ny={}\n", geometry.position->x, geometry.position->y);
    text += fmt::format("maximized={}\n", geometry.maximized ? 1 : 0);
    return text;
}

std::optional<WindowGeometry> WindowGeometry::decode(std::string_view text, base::Decoded* lines) {
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    bool maximized = false;
    const auto count = [&](bool whole) {
        if (lines != nullptr) lines->count(whole);
    };
    const auto read_line = [&](std::string_view key, std::string_view value) {
        // A bad value unsets the key, even when an earlier line had set it.
        if (key == "x") count((x = parse_decimal<std::int32_t>(value, true)).has_value());
        else if (key == "y") count((y = parse_decimal<std::int32_t>(value, true)).has_value());
        else if (key == "width") count((width = parse_decimal<std::uint32_t>(value, false)).has_value());
        else if (key == "height") count((height = parse_decimal<std::uint32_t>(value, false)).has_value());
        else if (key == "maximized") {
            // Anything but "1" turns the flag off, even after an earlier "1"; only "0" and "1"
            // count as whole lines.
            maximized = value == "1";
            count(value == "1" || value == "0");
        } else {
            count(false);
        }
    };
    // Lines are counted by key, whatever their value, so an x line with a bad number counts as
    // skipped but not also as missing.
    std::size_t x_lines = 0, y_lines = 0, maximized_lines = 0;
    const auto seen = [&](std::string_view key, std::string_view value) {
        x_lines += key == "x";
        y_lines += key == "y";
        maximized_lines += key == "maximized";
        read_line(key, value);
    };
    base::for_each_key_value(text, seen, lines);
    // The writer writes the size and the maximized flag every time, and the position's two lines together.
    if (lines != nullptr) {
        if (maximized_lines == 0) ++lines->missing;
        if ((x_lines == 0) != (y_lines == 0)) ++lines->missing;
    }
    if (!width || !height) {
        // No size, no geometry: nothing of the record is of use.
        if (lines != nullptr) lines->taken = 0;
        return std::nullopt;
    }
    WindowGeometry geometry;
    geometry.width = std::max(*width, kMinWindowWidth);
    geometry.height = std::max(*height, kMinWindowHeight);
    // Half a position is of no use, so x without y, or the reverse, leaves it unset.
    if (x && y) geometry.position = WindowPosition{*x, *y};
    geometry.maximized = maximized;
    return geometry;
}

std::optional<WindowPosition> position_on_monitors(WindowPosition position, std::uint32_t width,
                                                   std::uint32_t /*height*/, std::span<const MonitorRect> monitors) {
    if (monitors.empty()) return position;
    const std::int64_t x = position.x;
    const std::int64_t y = position.y;
    for (const auto& m : monitors) {
        const std::int64_t mx = m.x;
        const std::int64_t my = m.y;
        // Sums are taken in 64 bits, so a position near the 32-bit limit cannot overflow. For a
        // 1920 x 1080 monitor at (0, 0), a window 800 wide passes at x = -799 but not at -800, and
        // at y = -31 but not at -32.
        if (mx + m.width > x && x + width > mx && my + m.height > y && y + 32 > my) return position;
    }
    return std::nullopt;
}

std::array<std::uint8_t, kIconSide * kIconSide * 4> window_icon() {
    // Starts as all zeros, so pixels the loop skips stay fully transparent.
    std::array<std::uint8_t, kIconSide * kIconSide * 4> pixels{};
    // Outer half-width: the shield's silhouette, square at the top and tapering to a point.
    const auto outer = [](int i) {
        if (i < 2 || i > 29) return 0;
        if (i <= 15) return 13;
        // Integer division narrows the shield row by row: row 16 gives 13, row 23 gives 6 and row
        // 28 gives 1. Row 29 already gives 0 and stays empty.
        return ((13 * (30 - i)) / 2) / 7;
    };
    // Inner half-width: where the rim ends and the field begins.
    const auto inner = [](int i) {
        if (i <= 13) return 13;
        if (i <= 27) return ((13 * (28 - i)) / 2) / 7;
        return 0;
    };
    for (int i = 0; i < kIconSide; ++i) {
        for (int k = 0; k < kIconSide; ++k) {
            // The middle lies between columns 15 and 16, so the distance is taken in half pixels:
            // both columns give e = 1 and d = 0, which keeps the two halves mirrored.
            const int e = std::abs(2 * k - 31);
            const int d = e / 2;
            const int b = outer(i);
            if (d >= b) continue;
            std::array<std::uint8_t, 3> rgb{128, 20, 28};
            // The rim is tested first and so wins over the emblem: rows 2 and 3, and the two
            // outermost pixels on either side of a row.
            if (i < 4 || d >= inner(i) || d >= b - 2) {
                rgb = {212, 170, 62};
            } else if (i >= 6 && i <= 25 && (e <= 1 || (i == 11 && e < 10))) {
                rgb = {224, 228, 236};
            }
            auto* px = &pixels[static_cast<std::size_t>((i * kIconSide + k) * 4)];
            px[0] = rgb[0];
            px[1] = rgb[1];
            px[2] = rgb[2];
            px[3] = 255;
        }
    }
    return pixels;
}

}  // namespace kemu::platform
