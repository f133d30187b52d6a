#pragma once
// Container messages 0x6E to 0x72: a container opened or closed, an item added, changed or removed.
// Each reads its whole body before it changes the state. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::containers {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

}  // namespace kemu::game::opcodes::containers
