#pragma once
// The typed reads the cyclopedia's answer readers pass to `json::Fields` and `json::list`, one name per JSON
// type and width, and the members of a record named with their field and read in one row, so that a reader's
// table of fields reads as the schema does.

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia::readers {

inline constexpr auto u8 = [](const json::Value& v) { return json::integer<std::uint8_t>(v); };
inline constexpr auto u16 = [](const json::Value& v) { return json::integer<std::uint16_t>(v); };
inline constexpr auto u32 = [](const json::Value& v) { return json::integer<std::uint32_t>(v); };
inline constexpr auto u64 = [](const json::Value& v) { return json::integer<std::uint64_t>(v); };
inline constexpr auto i32 = [](const json::Value& v) { return json::integer<std::int32_t>(v); };
inline constexpr auto text = [](const json::Value& v) { return json::text(v); };
inline constexpr auto flag = [](const json::Value& v) { return json::boolean(v); };

// A read of an array whose every element `read` takes.
template <class Read>
auto list_of(Read read) {
    return [read](const json::Value& v) { return json::list(v, read); };
}

// How a member may stand in its record: required (present and not null), optional (absent or null leaves its
// field none) or nullable (present, null leaving its field none).
enum class Presence { Required, Optional, Nullable };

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

// A record of type T from its fields, field i holding the i-th member; the first member that fails, in the
// members' order, is the error ("missing field `name`" for an absent member that may not be, "invalid type: null
// for `name`" for a null required one, else the read's own).
template <class T, class... Members>
std::expected<T, json::Error> read_members(const json::Fields& fields, const Members&... members) {
    T out;
    std::optional<json::Error> error;
    std::size_t index = 0;
    const auto read_one = [&]<class Entry>(const Entry& member) {
        const std::size_t i = index++;
        if (error) return;
        const json::Value* present = fields.get(i);
        if (!present && Entry::presence != Presence::Optional) {
            error = json::Error("missing field `" + std::string(member.name) + "`");
            return;
        }
        auto value = [&] {
            if constexpr (Entry::presence == Presence::Required) {
                using Result = decltype(member.read(*present));
                if (present->is_null()) return Result(std::unexpected(json::Error("invalid type: null for `" + std::string(member.name) + "`")));
                return member.read(*present);
            } else {
                return fields.optional(i, member.read);
            }
        }();
        if (!value) error = std::move(value).error();
        else out.*member.field = std::move(*value);
    };
    (read_one(members), ...);
    if (error) return std::unexpected(std::move(*error));
    return out;
}

}  // namespace kemu::game::cyclopedia::readers
