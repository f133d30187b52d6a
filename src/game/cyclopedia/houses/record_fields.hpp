#pragma once
// How the house readers take a record's fields: an object by name (other members skipped) or an array of
// exactly the field count (a few records allow a shorter one), and the three presences of a field: required
// (present, not null), nullable (present; null is absent) and optional (null or left out is absent). Only the
// house record readers include this.

#include <span>
#include <string>
#include <string_view>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::houses::detail {

// `what` names the record in the refusal texts.
inline std::expected<json::Fields, json::Error> record(const json::Value& v, std::span<const std::string_view> names,
                                                       std::string_view what, std::size_t shortest = 0) {
    if (!v.as_object() && !v.as_array()) return std::unexpected(json::Error("invalid type, expected struct " + std::string(what)));
    auto f = json::Fields::of(v, names, json::Duplicates::KeepLast);
    if (!f) return std::unexpected(json::Error("fewer elements in array"));
    if (f->from_array() && f->array_size() != names.size() && (shortest == 0 || f->array_size() < shortest)) {
        return std::unexpected(json::Error("invalid length " + std::to_string(f->array_size()) + ", expected struct " +
                                           std::string(what) + " with " + std::to_string(names.size()) + " elements"));
    }
    return f;
}

inline json::Error missing(std::string_view name) { return json::Error("missing field `" + std::string(name) + "`"); }

template <class Read>
auto required(const json::Fields& f, std::span<const std::string_view> names, std::size_t i, Read read)
    -> decltype(read(std::declval<const json::Value&>())) {
    const json::Value* v = f.get(i);
    if (!v) return std::unexpected(missing(names[i]));
    if (v->is_null()) return std::unexpected(json::Error("invalid type: null for `" + std::string(names[i]) + "`"));
    return read(*v);
}

template <class Read>
auto nullable(const json::Fields& f, std::span<const std::string_view> names, std::size_t i, Read read)
    -> decltype(f.optional(i, read)) {
    if (!f.get(i)) return std::unexpected(missing(names[i]));
    return f.optional(i, read);
}

}  // namespace kemu::game::cyclopedia::houses::detail
