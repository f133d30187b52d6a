// The charm vocabulary: the enumerations' names and the field rules every charm reader shares.

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/case_mapping.hpp"
#include "base/try.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/charms/strict.hpp"
#include "game/cyclopedia/numbers.hpp"

namespace kemu::game::cyclopedia::charms {


// The index is not checked, so `key` must be a real enumerator. The readers look names up in this
// same table, which keeps writing and reading a key in step.
std::string_view name(CharmKey key) { return charm_key_names[static_cast<std::size_t>(key)]; }

std::expected<std::uint64_t, json::Error> decimal_u64(const json::Value& v) {
    const std::string* s = v.as_text();
    if (!s) return std::unexpected(readers::invalid_type(v, "a string"));
    // The qualification matters: an unqualified call would find only the function being defined,
    // which takes a json::Value, and not the text parser of the enclosing namespace.
    return cyclopedia::decimal_u64(*s);
}

// The counterpart of decimal_u64: as text, even 18446744073709551615 keeps all its digits, whereas
// many JSON readers would round it.
json::Value write_decimal(std::uint64_t n) { return json::Value::text(fmt::format("{}", n)); }

std::expected<std::string, json::Error> token(const json::Value& v) {
    auto s = KEMU_TRY(readers::described_text(v));
    if (!valid_token(s)) return std::unexpected(json::Error("invalid request token"));
    return s;
}

namespace {

// A control character of C0 or C1 (U+0000 to U+001F, U+007F to U+009F) in UTF-8.
bool has_control(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Plain char may be signed; without the cast every byte from 0x80 up could be negative,
        // pass the `< 0x20` test and make any accented name look like a control character.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+0080 to U+009F are C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < s.size()) {
            const auto next = static_cast<unsigned char>(s[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace

std::expected<std::string, json::Error> monster(const json::Value& v) {
    auto s = KEMU_TRY(readers::described_text(v));
    // The limit of 128 counts bytes, not characters. The key must already be lower case: "Dragon"
    // is refused rather than converted.
    if (s.empty() || s.size() > 128 || base::case_mapping::lower(s) != s || has_control(s)) {
        return std::unexpected(json::Error("invalid monster key"));
    }
    return s;
}

std::expected<std::map<CharmKey, std::uint8_t>, json::Error> grades(const json::Value& v) {
    const auto* object = v.as_object();
    if (!object) return std::unexpected(readers::invalid_type(v, "a map"));
    std::map<CharmKey, std::uint8_t> out;
    for (const auto& m : object->members) {
        const auto key = KEMU_TRY(readers::described_variant(json::Value::text(m.name), charm_key_names));
        out[static_cast<CharmKey>(key)] = KEMU_TRY(readers::described_unsigned<std::uint8_t>(m.value, "u8"));
    }
    // The range is checked after the loop, so it applies to the value that survived for each key:
    // 9 followed by 2 under one name passes as 2. Each value must still fit a u8 when it is read.
    for (const auto& [key, grade] : out) {
        if (grade < 1 || grade > 3) return std::unexpected(json::Error("invalid grade"));
    }
    return out;
}

// 0 can stand for "not owned" because `grades` admits only 1 to 3.
std::uint8_t CharmState::owned(CharmKey key) const {
    const auto it = grades.find(key);
    return it == grades.end() ? 0 : it->second;
}

}  // namespace kemu::game::cyclopedia::charms
