/*
 * Defines `parse_house` to ignore both arguments and return nothing.
 */
#include "game/cyclopedia/houses/houses.hpp"

namespace kemu::game::cyclopedia::houses {

std::optional<HouseMsg> parse_house(const json::Value&, std::size_t) { return std::nullopt; }

}  // namespace kemu::game::cyclopedia::houses
