#pragma once
// Routing of one server message to the decoder of its family. A message has no length on the wire:
// the decoder consumes exactly its body, and the caller advances by 1 + the body's final position.
// On failure the caller drops the rest of the frame, since where the next message begins is unknown.
// Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game {

// `body` holds the bytes after the opcode up to the end of the current frame, read from position 0.
DecodeResult apply_opcode(std::uint8_t opcode, protocol::InputMessage& body, const dat::Things& things,
                          CreatureNames& names, GameState& state);

}  // namespace kemu::game
