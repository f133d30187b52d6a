#pragma once
// The typed reads the cyclopedia's answer readers pass to `json::Fields` and `json::list`, one name per JSON
// type and width, so that a reader's table of fields reads as the schema does.

#include <cstdint>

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

}  // namespace kemu::game::cyclopedia::readers
