#pragma once
// The readers of the houses page's form and the request id of a house change. Pure functions.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/cyclopedia/houses/numbers.hpp"

namespace vandel::app::cyclopedia::houses {

// A calendar day typed as DD/MM/YYYY (or else YYYY-MM-DD) as the seconds from 1970-01-01 00:00 UTC to 00:00
// UTC of that day; none for a text neither form takes, for a day its month lacks and before 1970.
std::optional<std::int64_t> house_date(std::string_view text);
// A gold amount typed as the wire writes it: 1 to 20 digits, no sign, blank or separator, no leading zero
// unless it is 0, at most 2^63 - 1.
std::optional<kemu::game::cyclopedia::houses::HouseNumber> house_number(std::string_view text);
// 24 random bytes as 48 lower-case hexadecimal digits.
std::string house_request_id(const std::array<std::uint8_t, 24>& bytes);

}  // namespace vandel::app::cyclopedia::houses
