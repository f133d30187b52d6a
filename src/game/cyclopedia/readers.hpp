#pragma once
// The typed reads the cyclopedia's answer readers pass to `json::Fields` and `json::list`, one name per JSON
// type and width, and the members of a record named with their field and read in one row, so that a reader's
// table of fields reads as the schema does.

#include <array>
#include <cstdint>
#include <optional>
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

// One member of a record: its JSON name, the field of `T` it fills and the read of its value. A required member
// that is absent or null fails; an optional one leaves its field none.
template <bool MayBeAbsent, class T, class M, class Read>
struct Member {
    static constexpr bool may_be_absent = MayBeAbsent;
    std::string_view name;
    M T::*field;
    Read read;
};
template <class T, class M, class Read>
constexpr Member<false, T, M, Read> required(std::string_view name, M T::*field, Read read) {
    return {name, field, read};
}
template <class T, class M, class Read>
constexpr Member<true, T, M, Read> optional(std::string_view name, M T::*field, Read read) {
    return {name, field, read};
}

// The members' names in order, for `json::Fields::of`.
template <class... Members>
constexpr std::array<std::string_view, sizeof...(Members)> member_names(const Members&... members) {
    return {members.name...};
}

// A record of type T from its fields, field i holding the i-th member; the first member that fails is the error.
template <class T, class... Members>
std::expected<T, json::Error> read_members(const json::Fields& fields, const Members&... members) {
    T out;
    std::optional<json::Error> error;
    std::size_t index = 0;
    const auto read_one = [&]<class Entry>(const Entry& member) {
        const std::size_t i = index++;
        if (error) return;
        auto value = [&] {
            if constexpr (Entry::may_be_absent) return fields.optional(i, member.read);
            else return fields.required(i, member.read);
        }();
        if (!value) error = std::move(value).error();
        else out.*member.field = std::move(*value);
    };
    (read_one(members), ...);
    if (error) return std::unexpected(std::move(*error));
    return out;
}

}  // namespace kemu::game::cyclopedia::readers
