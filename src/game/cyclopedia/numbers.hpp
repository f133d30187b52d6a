#pragma once
// The rules the charm and house records share for the numbers and tokens the client and the server exchange as
// text: an unsigned decimal number written as a string of digits, and the token of requests and quotes. Each
// record family reads the JSON value itself and refuses a value that is not a string in its own words. Pure
// functions; any thread.

#include <cstdint>
#include <expected>
#include <string_view>

#include "game/cyclopedia/json.hpp"

namespace kemu::game::cyclopedia {

// 1 to 20 ASCII digits, no leading '0' unless the text is "0": "invalid decimal u64" for any other text,
// "number too large to fit in target type" past 2^64 - 1.
std::expected<std::uint64_t, json::Error> decimal_u64(std::string_view text);

// A request or quote token: 1 to 64 bytes of ASCII letters, digits, '-' and '_'.
bool valid_token(std::string_view text);

}  // namespace kemu::game::cyclopedia
