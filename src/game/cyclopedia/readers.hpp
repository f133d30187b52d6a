#pragma once
// The record reader every cyclopedia, charm, house and store record is read with: a record is its table, one
// row per member naming its key, the field it fills and its read together, and a `Shape` that says how the
// record stands (object and array forms, what a repeated or an unknown member does) and how its refusals are
// worded. Beside it the typed reads the rows use, one name per JSON type and width.

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <utility>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::readers {

inline constexpr auto u8 = [](const json::Value& v) { return json::integer<std::uint8_t>(v); };
inline constexpr auto u16 = [](const json::Value& v) { return json::integer<std::uint16_t>(v); };
inline constexpr auto u32 = [](const json::Value& v) { return json::integer<std::uint32_t>(v); };
inline constexpr auto u64 = [](const json::Value& v) { return json::integer<std::uint64_t>(v); };
inline constexpr auto i32 = [](const json::Value& v) { return json::integer<std::int32_t>(v); };
inline constexpr auto i64 = [](const json::Value& v) { return json::integer<std::int64_t>(v); };
inline constexpr auto text = [](const json::Value& v) { return json::text(v); };
inline constexpr auto flag = [](const json::Value& v) { return json::boolean(v); };

// ---- Reads whose refusals describe what was found ("invalid type: integer `5`, expected a string").

// What a value is, as such a refusal names it: "integer `5`", "string \"x\"", "boolean `true`", "unit value",
// "sequence", "map", "floating point `1.5`".
std::string found(const json::Value& v);
json::Error invalid_type(const json::Value& v, std::string_view expected);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string listed(std::span<const std::string_view> names);

// An unsigned integer of T's width named `type` ("u8", "u16", "u32").
template <class T>
std::expected<T, json::Error> described_unsigned(const json::Value& v, std::string_view type) {
    const auto* n = std::get_if<json::Integer>(&v.data);
    if (!n) return std::unexpected(invalid_type(v, type));
    if (n->negative || n->magnitude > std::numeric_limits<T>::max()) {
        return std::unexpected(json::Error("invalid value: " + found(v) + ", expected " + std::string(type)));
    }
    return static_cast<T>(n->magnitude);
}
std::expected<std::string, json::Error> described_text(const json::Value& v);
std::expected<bool, json::Error> described_flag(const json::Value& v);
// The position of an enumeration value in `names`: its name as a string, or an object of one member so named
// whose value is null or an empty object.
std::expected<std::size_t, json::Error> described_variant(const json::Value& v, std::span<const std::string_view> names);

// A read of an array whose every element `read` takes.
template <class Read>
auto list_of(Read read) {
    return [read](const json::Value& v) { return json::list(v, read); };
}

// How a member may stand in its record: required (present and not null), optional (absent or null leaves its
// field none), nullable (present, null leaving its field none) or loose (a value its read refuses counts as
// absent: the field keeps its default).
enum class Presence { Required, Optional, Nullable, Loose };

// One member of a record: its JSON name, the field of `T` it fills and the read of its value.
template <Presence P, class T, class M, class Read>
struct Member {
    static constexpr Presence presence = P;
    std::string_view name;
    M T::*field;
    Read read;
};
template <class T, class M, class Read>
constexpr Member<Presence::Required, T, M, Read> required(std::string_view name, M T::*field, Read read) {
    return {name, field, read};
}
template <class T, class M, class Read>
constexpr Member<Presence::Optional, T, M, Read> optional(std::string_view name, M T::*field, Read read) {
    return {name, field, read};
}
template <class T, class M, class Read>
constexpr Member<Presence::Nullable, T, M, Read> nullable(std::string_view name, M T::*field, Read read) {
    return {name, field, read};
}

template <class T, class M, class Read>
constexpr Member<Presence::Loose, T, M, Read> loose(std::string_view name, M T::*field, Read read) {
    return {name, field, read};
}

// The reader of an enumeration E from its wire name, the i-th of `names` giving E(i), or from an object whose
// only member is that name with a null value. `names` must outlive the reader.
template <class E, std::size_t N>
auto enumeration(const std::array<std::string_view, N>& names) {
    return [&names](const json::Value& v) -> std::expected<E, json::Error> {
        const std::string* name = v.as_text();
        if (const auto* object = v.as_object(); object && object->members.size() == 1 && object->members[0].value.is_null()) {
            name = &object->members[0].name;
        }
        if (!name) return std::unexpected(json::Error("invalid type, expected an enumeration"));
        const auto it = std::ranges::find(names, *name);
        if (it == names.end()) return std::unexpected(json::Error("unknown variant `" + *name + "`"));
        return static_cast<E>(it - names.begin());
    };
}

// The members' names in order, for `json::Fields::of`.
template <class... Members>
constexpr std::array<std::string_view, sizeof...(Members)> member_names(const Members&... members) {
    return {members.name...};
}

// How a record's refusals are worded: `Plain` ("expected an object"), `Named` ("invalid type, expected struct
// HouseQuote") or `Described` ("invalid type: integer `5`, expected struct CharmMutation", unknown and repeated
// members named, a null handed to the member's own read).
enum class Wording : std::uint8_t { Plain, Named, Described };
// What a member of a name the table does not hold does: skipped whatever it holds, or the record fails.
enum class Unknown : std::uint8_t { Skip, Refuse };

// How a record stands: an object of its members by name, or (with `array_form`) an array of its members in table
// order, at least `shortest` of them (none: every one) and never more than the table holds.
struct Shape {
    std::string_view name = {};  // the record as refusals name it ("struct HouseQuote")
    Wording wording = Wording::Plain;
    json::Duplicates duplicates = json::Duplicates::Refuse;
    Unknown unknown = Unknown::Skip;
    bool array_form = true;
    std::optional<std::size_t> shortest = 0;
};

// The fields of a record of `shape` whose members are `names`, in table order.
std::expected<json::Fields, json::Error> fields_of(const json::Value& v, const Shape& shape, std::span<const std::string_view> names);

// A record of type T from its fields, field i holding the i-th member; the first member that fails, in the
// members' order, is the error ("missing field `name`" for an absent member that may not be, "invalid type: null
// for `name`" for a null required one unless `null_to_read`, which hands the null to the member's read, else the
// read's own).
template <class T, class... Members>
std::expected<T, json::Error> read_members(const json::Fields& fields, bool null_to_read, const Members&... members) {
    T out;
    std::optional<json::Error> error;
    std::size_t index = 0;
    [[maybe_unused]] const auto read_one = [&]<class Entry>(const Entry& member) {
        const std::size_t i = index++;
        if (error) return;
        const json::Value* present = fields.get(i);
        if constexpr (Entry::presence == Presence::Loose) {
            if (!present) return;
            if (auto value = member.read(*present)) out.*member.field = std::move(*value);
        } else {
            if (!present && Entry::presence != Presence::Optional) {
                error = json::Error("missing field `" + std::string(member.name) + "`");
                return;
            }
            auto value = [&] {
                if constexpr (Entry::presence == Presence::Required) {
                    using Result = decltype(member.read(*present));
                    if (present->is_null() && !null_to_read) {
                        return Result(std::unexpected(json::Error("invalid type: null for `" + std::string(member.name) + "`")));
                    }
                    return member.read(*present);
                } else {
                    return fields.optional(i, member.read);
                }
            }();
            if (!value) error = std::move(value).error();
            else out.*member.field = std::move(*value);
        }
    };
    (read_one(members), ...);
    if (error) return std::unexpected(std::move(*error));
    return out;
}
template <class T, class... Members>
std::expected<T, json::Error> read_members(const json::Fields& fields, const Members&... members) {
    return read_members<T>(fields, false, members...);
}

// The record of type T that `members` make, in `shape`.
template <class T, class... Members>
std::expected<T, json::Error> record(const json::Value& v, const Shape& shape, const Members&... members) {
    const auto names = member_names(members...);
    auto fields = fields_of(v, shape, names);
    if (!fields) return std::unexpected(std::move(fields).error());
    return read_members<T>(*fields, shape.wording == Wording::Described, members...);
}

}  // namespace kemu::game::cyclopedia::readers
