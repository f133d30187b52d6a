#pragma once
// Creature messages: health (0x8C), light (0x8D), outfit (0x8E), speed (0x8F), skull (0x90) and
// shield (0x91) of a creature on the map, and the player notices target cancelled (0xA3) and walk
// cancelled (0xB5). Each reads its whole body before it changes the state. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::creatures {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

}  // namespace kemu::game::opcodes::creatures
