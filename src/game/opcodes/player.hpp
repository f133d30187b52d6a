#pragma once
// Player messages: 0x1D, 0x1E, 0x28, 0x32, 0x3B, 0x3C, 0x3D, 0x78, 0x79, 0x82, 0xA0, 0xA1, 0xA2, 0xA7,
// 0xC8, 0xD2, 0xD3 and 0xD4: statistics, skills, equipment, light, death, party, VIP list, outfit
// window and the extension channel. Each reads its whole body before it changes the state, except the
// death message, which never fails. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::player {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

}  // namespace kemu::game::opcodes::player
