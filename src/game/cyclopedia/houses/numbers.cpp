/*
 * Converts house numbers to and from JSON and checks the strings that house records carry. Numbers
 * travel as decimal text, never negative, and reading and writing refuse what `HouseNumber` or
 * that form cannot hold. `text`, `token` and `code` share `checked_text`, which tells a value of
 * the wrong type from a string that breaks its rule.
 */
#include "game/cyclopedia/houses/numbers.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

namespace kemu::game::cyclopedia::houses {

namespace {

constexpr std::size_t max_text_characters = 256;
constexpr std::size_t max_code_bytes = 64;

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_lower(char c) { return c >= 'a' && c <= 'z'; }

// The code points of a UTF-8 text (the JSON reader has made it valid), each passed to `take` until it says no.
template <class Take>
bool each_code_point(std::string_view s, Take take) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length, which is right only for valid UTF-8. Bytes C3 A9 give
        // length 2, then 3 shifted by 6 with 29 hex added: code point E9 hex.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length > s.size() - i) return false;
        char32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (!take(cp)) return false;
        i += length;
    }
    return true;
}

// A string the rule takes, else `refusal`; "expected a string" for any other value.
std::expected<std::string, json::Error> checked_text(const json::Value& v, bool (*rule)(std::string_view), const char* refusal) {
    const std::string* s = v.as_text();
    if (!s) return std::unexpected(json::Error("expected a string"));
    if (!rule(*s)) return std::unexpected(json::Error(refusal));
    return *s;
}

// At most 256 characters, none of them a control character.
bool valid_text(std::string_view s) {
    std::size_t characters = 0;
    return each_code_point(s, [&](char32_t cp) {
        ++characters;
        // Counts code points, not bytes, so 256 three-byte characters pass at 768 bytes and the
        // 257th character stops the walk. An empty text passes.
        return characters <= max_text_characters && cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F);
    });
}

}  // namespace

std::expected<std::uint64_t, json::Error> decimal_u64(const json::Value& v) {
    const std::string* s = v.as_text();
    if (!s) return std::unexpected(json::Error("expected a string"));
    // The qualifier is needed because this function's own name hides the outer one that takes
    // text.
    return cyclopedia::decimal_u64(*s);
}

std::expected<HouseNumber, json::Error> read_house_number(const json::Value& v) {
    auto n = decimal_u64(v);
    if (!n) return std::unexpected(std::move(n).error());
    // Compared while still unsigned: after the cast, a value above the maximum would no longer be
    // recognisable as too large.
    if (*n > static_cast<std::uint64_t>(std::numeric_limits<HouseNumber>::max())) {
        return std::unexpected(json::Error("persisted integer overflow"));
    }
    return static_cast<HouseNumber>(*n);
}

std::expected<json::Value, json::Error> write_house_number(HouseNumber n) {
    if (n < 0) return std::unexpected(json::Error("persisted integer overflow"));
    return json::Value::text(fmt::format("{}", n));
}

std::expected<json::Value, json::Error> write_house_number(const std::optional<HouseNumber>& n) {
    if (!n) return json::Value::null();
    return write_house_number(*n);
}

std::expected<std::string, json::Error> text(const json::Value& v) { return checked_text(v, valid_text, "invalid display text"); }

bool valid_code(std::string_view s) {
    // `too_late2` passes; `Too-late` fails on the capital and the hyphen.
    return !s.empty() && s.size() <= max_code_bytes &&
           std::ranges::all_of(s, [](char c) { return ascii_lower(c) || ascii_digit(c) || c == '_'; });
}

// An absent reason is fine, but one that is present and empty is not.
bool valid_reason(const std::optional<std::string>& reason) { return !reason || valid_code(*reason); }

std::expected<std::string, json::Error> token(const json::Value& v) { return checked_text(v, valid_token, "invalid token"); }

std::expected<std::string, json::Error> code(const json::Value& v) { return checked_text(v, valid_code, "invalid reason"); }

}  // namespace kemu::game::cyclopedia::houses
