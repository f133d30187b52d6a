#pragma once
// The small readers every house record leans on: the house number (amounts, ids, generations, revisions and
// times, carried as a string of decimal digits), the unsigned decimal reader under it, and the member readers
// of display texts, tokens and reason codes. Each takes one JSON value and gives its value or a refusal text;
// none substitutes a default. Pure functions; any thread.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "game/cyclopedia/json.hpp"
#include "game/cyclopedia/numbers.hpp"

namespace kemu::game::cyclopedia::houses {

// A signed 64-bit number that is valid only when not negative (0 to 9223372036854775807).
using HouseNumber = std::int64_t;

// An unsigned 64-bit number from a JSON string only ("expected a string"), by the digits rule of
// game/cyclopedia/numbers.hpp.
std::expected<std::uint64_t, json::Error> decimal_u64(const json::Value& v);

// A house number: `decimal_u64`, then "persisted integer overflow" past 2^63 - 1.
std::expected<HouseNumber, json::Error> read_house_number(const json::Value& v);
// The house number as its decimal string; a negative one fails with "persisted integer overflow".
std::expected<json::Value, json::Error> write_house_number(HouseNumber n);
// An optional house number: JSON null when absent.
std::expected<json::Value, json::Error> write_house_number(const std::optional<HouseNumber>& n);

// A display text: at most 256 characters, none below U+0020 nor from U+007F to U+009F ("invalid display text").
std::expected<std::string, json::Error> text(const json::Value& v);
// A request or quote token: 1 to 64 bytes of ASCII letters, digits, '-' and '_' ("invalid token").
std::expected<std::string, json::Error> token(const json::Value& v);
// A reason code: 1 to 64 bytes of 'a' to 'z', '0' to '9' and '_' ("invalid reason").
std::expected<std::string, json::Error> code(const json::Value& v);

// The reason-code rule alone.
bool valid_code(std::string_view s);
// A quote's reason: absent passes, a present one must be a reason code.
bool valid_reason(const std::optional<std::string>& reason);

}  // namespace kemu::game::cyclopedia::houses
