#pragma once
// Session messages: 0x0B, 0x14, 0x15, 0x16, 0x1F, 0x43, 0x87, 0x92, 0xB6, 0xDC and 0xDD. Only the
// session-end (0x14) and notice (0x15) texts are kept; the others are read to their end and dropped so
// that the next message of the frame starts at the right byte. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::session {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

}  // namespace kemu::game::opcodes::session
