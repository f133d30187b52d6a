/*
 * Reads and writes the numbers of key=value files; a reader takes the whole text or gives none, so
 * a half-read number never reaches the caller.
 */
#include "client/settings/value_text.hpp"

#include <charconv>
#include <cstdlib>
#include <system_error>

namespace vandel::settings {

std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying. With max 255, 25 followed by 5 passes, as (255 - 5) / 10 is
        // 25; 25 followed by 6 fails against 24.
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<float> parse_f32(std::string_view text) {
    std::string_view body = text;
    if (body.starts_with('+')) {
        body.remove_prefix(1);
        // from_chars takes a leading minus itself, so without this "+-1" would read as -1.
        if (body.starts_with('-') || body.starts_with('+')) return std::nullopt;
    }
    if (body.empty()) return std::nullopt;
    // from_chars takes no hexadecimal here, which keeps "0x10" out as the syntax requires.
    float value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Trailing characters refuse the text: "1.5x" stops at the x.
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the float range: the nearest float, infinity or zero, as a standard reader gives.
        const std::string copy(body);
        return static_cast<float>(std::strtod(copy.c_str(), nullptr));
    }
    if (ec != std::errc{}) return std::nullopt;
    return value;
}

std::string format_f32(float value) {
    // Fixed notation needs 39 digits for the largest float and about 50 characters for tiny ones.
    char buffer[128];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc{}) return "0";
    return std::string(buffer, end);
}

}  // namespace vandel::settings
