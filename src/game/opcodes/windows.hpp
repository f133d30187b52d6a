#pragma once
// Window messages: the text window (0x96), the list window (0x97) and the modal dialog (0xFA). Every
// window that arrives is kept until the next snapshot hands it over. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::windows {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

}  // namespace kemu::game::opcodes::windows
