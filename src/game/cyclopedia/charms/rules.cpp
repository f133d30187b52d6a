// The charm vocabulary: the enumerations' names, the field rules and the strict record reading every charm
// reader shares.

#include <algorithm>
#include <vector>

#include "base/case_mapping.hpp"
#include "base/try.hpp"
#include "game/cyclopedia/charms/charms.hpp"
#include "game/cyclopedia/charms/strict.hpp"
#include "game/cyclopedia/numbers.hpp"

namespace kemu::game::cyclopedia::charms {

namespace strict {

std::string found(const json::Value& v) {
    struct Describe {
        std::string operator()(std::monostate) const { return "unit value"; }
        std::string operator()(bool b) const { return fmt::format("boolean `{}`", b); }
        std::string operator()(const json::Integer& n) const {
            return fmt::format("integer `{}{}`", n.negative && n.magnitude != 0 ? "-" : "", n.magnitude);
        }
        std::string operator()(const json::Fraction& f) const { return fmt::format("floating point `{}`", f.value); }
        std::string operator()(const std::string& s) const { return fmt::format("string \"{}\"", s); }
        std::string operator()(const json::Array&) const { return "sequence"; }
        std::string operator()(const json::Object&) const { return "map"; }
    };
    return std::visit(Describe{}, v.data);
}

json::Error invalid_type(const json::Value& v, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found(v), expected);
}

std::string listed(std::span<const std::string_view> names) {
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
    return out;
}

json::Error unknown_field(std::string_view name, std::span<const std::string_view> fields) {
    if (fields.empty()) return fmt::format("unknown field `{}`, there are no fields", name);
    return fmt::format("unknown field `{}`, expected {}", name, listed(fields));
}

std::expected<std::string, json::Error> string(const json::Value& v) {
    if (const auto* s = v.as_text()) return *s;
    return std::unexpected(invalid_type(v, "a string"));
}

std::expected<bool, json::Error> boolean(const json::Value& v) {
    if (const auto* b = std::get_if<bool>(&v.data)) return *b;
    return std::unexpected(invalid_type(v, "a boolean"));
}

std::expected<std::size_t, json::Error> variant(const json::Value& v, std::span<const std::string_view> names) {
    const std::string* name = v.as_text();
    if (const auto* object = v.as_object()) {
        if (object->members.size() != 1) return std::unexpected(json::Error("invalid value: map, expected map with a single key"));
        const json::Value& unit = object->members[0].value;
        const auto* inner = unit.as_object();
        if (!unit.is_null() && !(inner && inner->members.empty())) return std::unexpected(invalid_type(unit, "unit variant"));
        name = &object->members[0].name;
    }
    if (!name) return std::unexpected(invalid_type(v, "string or map"));
    const auto it = std::ranges::find(names, *name);
    if (it == names.end()) return std::unexpected(fmt::format("unknown variant `{}`, expected {}", *name, listed(names)));
    return static_cast<std::size_t>(it - names.begin());
}

std::expected<void, json::Error> record(const json::Value& v, std::string_view expecting,
                                        std::span<const std::string_view> fields, std::span<const FieldRead> reads) {
    if (const auto* array = v.as_array()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= array->size()) {
                return std::unexpected(fmt::format("invalid length {}, expected {} with {} element{}", array->size(), expecting,
                                                   fields.size(), fields.size() == 1 ? "" : "s"));
            }
            KEMU_TRY(reads[i]((*array)[i]));
        }
        if (array->size() > fields.size()) {
            return std::unexpected(fmt::format("invalid length {}, expected fewer elements in array", array->size()));
        }
        return {};
    }
    const auto* object = v.as_object();
    if (!object) return std::unexpected(invalid_type(v, expecting));
    std::vector<bool> seen(fields.size(), false);
    for (const auto& m : object->members) {
        const auto it = std::ranges::find(fields, m.name);
        if (it == fields.end()) return std::unexpected(unknown_field(m.name, fields));
        const auto i = static_cast<std::size_t>(it - fields.begin());
        if (seen[i]) return std::unexpected(fmt::format("duplicate field `{}`", m.name));
        seen[i] = true;
        KEMU_TRY(reads[i](m.value));
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!seen[i]) return std::unexpected(fmt::format("missing field `{}`", fields[i]));
    }
    return {};
}

}  // namespace strict

std::string_view name(CharmKey key) { return charm_key_names[static_cast<std::size_t>(key)]; }

std::optional<CharmKey> charm_key(std::uint8_t stored) {
    if (stored >= charm_key_names.size()) return std::nullopt;
    return static_cast<CharmKey>(stored);
}

std::expected<std::uint64_t, json::Error> decimal_u64(const json::Value& v) {
    const std::string* s = v.as_text();
    if (!s) return std::unexpected(strict::invalid_type(v, "a string"));
    return cyclopedia::decimal_u64(*s);
}

json::Value write_decimal(std::uint64_t n) { return json::Value::text(fmt::format("{}", n)); }

std::expected<std::string, json::Error> token(const json::Value& v) {
    auto s = KEMU_TRY(strict::string(v));
    if (!valid_token(s)) return std::unexpected(json::Error("invalid request token"));
    return s;
}

namespace {

// A control character of C0 or C1 (U+0000 to U+001F, U+007F to U+009F) in UTF-8.
bool has_control(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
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
    auto s = KEMU_TRY(strict::string(v));
    if (s.empty() || s.size() > 128 || base::case_mapping::lower(s) != s || has_control(s)) {
        return std::unexpected(json::Error("invalid monster key"));
    }
    return s;
}

std::expected<std::map<CharmKey, std::uint8_t>, json::Error> grades(const json::Value& v) {
    const auto* object = v.as_object();
    if (!object) return std::unexpected(strict::invalid_type(v, "a map"));
    std::map<CharmKey, std::uint8_t> out;
    for (const auto& m : object->members) {
        const auto key = KEMU_TRY(strict::variant(json::Value::text(m.name), charm_key_names));
        out[static_cast<CharmKey>(key)] = KEMU_TRY(strict::unsigned_int<std::uint8_t>(m.value, "u8"));
    }
    for (const auto& [key, grade] : out) {
        if (grade < 1 || grade > 3) return std::unexpected(json::Error("invalid grade"));
    }
    return out;
}

std::uint8_t CharmState::owned(CharmKey key) const {
    const auto it = grades.find(key);
    return it == grades.end() ? 0 : it->second;
}

}  // namespace kemu::game::cyclopedia::charms
