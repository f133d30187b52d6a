#pragma once
// What every server-message decoder shares: its result, and the creature-name table that the creature
// readers fill and consult across messages.

#include <cstdint>
#include <expected>
#include <string>
#include <unordered_map>

#include "game/game_error.hpp"

namespace kemu::game {

// Creature names by creature id; a field of the live session beside the game state.
using CreatureNames = std::unordered_map<std::uint32_t, std::string>;

using DecodeResult = std::expected<void, GameError>;

}  // namespace kemu::game
