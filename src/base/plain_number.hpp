#pragma once
// Strict unsigned decimals of line-based records: an optional '+' and at least one digit, nothing else (no
// spaces, no sign alone), at most `limit`.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kemu::base {

inline std::optional<std::uint32_t> parse_plain_unsigned(std::string_view s, std::uint32_t limit) {
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || value > limit) return std::nullopt;
    return value;
}

}  // namespace kemu::base
