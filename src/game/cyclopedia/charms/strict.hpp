#pragma once
// How every charm record is read: an object holding exactly its fields (each once) or an array holding them in
// order, and the refusal texts the readers give ("invalid type: ..., expected ...", "missing field `...`",
// "unknown field `...`, expected ...", "invalid length ..."). Private to the charm readers.

#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::charms::strict {

// What a value is, as a refusal names it: "integer `5`", "string \"x\"", "boolean `true`", "unit value",
// "sequence", "map", "floating point `1.5`".
std::string found(const json::Value& v);
json::Error invalid_type(const json::Value& v, std::string_view expected);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string listed(std::span<const std::string_view> names);
json::Error unknown_field(std::string_view name, std::span<const std::string_view> fields);

// An unsigned integer of T's width named `type` ("u8", "u16", "u32").
template <class T>
std::expected<T, json::Error> unsigned_int(const json::Value& v, std::string_view type) {
    const auto* n = std::get_if<json::Integer>(&v.data);
    if (!n) return std::unexpected(invalid_type(v, type));
    if (n->negative || n->magnitude > std::numeric_limits<T>::max()) {
        return std::unexpected(json::Error(fmt::format("invalid value: {}, expected {}", found(v), type)));
    }
    return static_cast<T>(n->magnitude);
}
std::expected<std::string, json::Error> string(const json::Value& v);
std::expected<bool, json::Error> boolean(const json::Value& v);

// The position of an enumeration value in `names`: its name as a string, or an object of one member so named
// whose value is null or an empty object.
std::expected<std::size_t, json::Error> variant(const json::Value& v, std::span<const std::string_view> names);

// One field's read, storing what it read into the record being built.
using FieldRead = std::function<std::expected<void, json::Error>(const json::Value&)>;

// Reads a record named `expecting` ("struct CharmMutation") whose fields are `fields`, read by `reads` (one per
// field). Object members are read in the order written; the first missing field in declared order is reported.
std::expected<void, json::Error> record(const json::Value& v, std::string_view expecting,
                                        std::span<const std::string_view> fields, std::span<const FieldRead> reads);

}  // namespace kemu::game::cyclopedia::charms::strict
