/*
 * Strict checks on numbers and tokens that travel as text: decimal_u64 tests the form of the whole
 * text before it builds a value, and both functions share one ASCII digit test.
 */
#include "game/cyclopedia/numbers.hpp"

#include <algorithm>
#include <limits>

namespace kemu::game::cyclopedia {

namespace {

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::expected<std::uint64_t, json::Error> decimal_u64(std::string_view text) {
    if (text.empty() || text.size() > 20 || !std::ranges::all_of(text, ascii_digit) || (text.size() > 1 && text[0] == '0')) {
        return std::unexpected(json::Error("invalid decimal u64"));
    }
    std::uint64_t n = 0;
    for (const char c : text) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since the product would wrap: with n at 1844674407370955161 a
        // digit 5 gives exactly 2^64 - 1, while a 6 is refused.
        if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::unexpected(json::Error("number too large to fit in target type"));
        }
        n = n * 10 + digit;
    }
    return n;
}

bool valid_token(std::string_view text) {
    return !text.empty() && text.size() <= 64 && std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || ascii_digit(c) || c == '_' || c == '-';
    });
}

}  // namespace kemu::game::cyclopedia
