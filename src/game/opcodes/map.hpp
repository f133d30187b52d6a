#pragma once
// Map messages: the full map (0x64), the four scrolls (0x65 north, 0x66 east, 0x67 south, 0x68 west),
// one square (0x69), adding, changing and removing a thing (0x6A to 0x6C), a creature's move (0x6D)
// and the floor changes (0xBE up, 0xBF down). Network thread.
//
// Before the first full map there is no map to change, but a scroll or a floor change still carries a
// description: it is read into a scratch map (as if the player stood on ground level) and dropped, so
// that the messages after it in the frame are found.
//
// A position on a floor past the map's last is read and skipped, as a square described off the map
// is: a full map centred there leaves the old map, and a square, thing or move there changes nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::map {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

// The creature a move means when its stack index names none: on the player's own square the player's
// creature, else the one creature of the square; nothing when the square holds none or several.
std::optional<std::size_t> creature_move_fallback(const world::WorldMap& map, world::Position from,
                                                  std::uint32_t player_id);

// The stack index of the creature a move takes from `from`: the index the server named when a creature
// stands there, else the fallback's; nothing when the map holds no creature the move can mean.
std::optional<std::size_t> moved_creature_index(const world::WorldMap& map, world::Position from,
                                                std::uint8_t from_stack, std::uint32_t player_id);

// Whether a creature move (the body after the opcode 0x6D) names a creature the map does not hold where the
// server has it: the map has lost step with the server (a move of its own went missing), and every later
// move of that creature will miss it too. False when the body cannot be read or there is no map yet.
bool move_lost_step(const GameState& state, std::span<const std::uint8_t> body);

}  // namespace kemu::game::opcodes::map
