#pragma once
// The text forms of values in key=value files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vandel::settings {

// An optional '+' and one or more ASCII digits whose value fits below `max`; anything else is none.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max = UINT64_MAX);

// Standard decimal float syntax: optional sign, fraction, exponent, and the words for infinity and
// not-a-number. A magnitude beyond the float range reads as infinity, a tiny one as zero.
std::optional<float> parse_f32(std::string_view text);

// The shortest decimal form that reads back to the same value, without exponent and without a
// fractional part when whole (1.0 is "1", 0.25 is "0.25").
std::string format_f32(float value);

// A flag is on only for exactly "1".
inline bool parse_flag(std::string_view text) { return text == "1"; }
inline const char* format_flag(bool on) { return on ? "1" : "0"; }

}  // namespace vandel::settings
