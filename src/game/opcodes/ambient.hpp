#pragma once
// Scene events: a magic effect (0x83), an animated text (0x84), a missile (0x85), and the coloured
// square around a creature (0x86), which shows for one second after its last message. Network thread.

#include <cstdint>

#include "base/clock.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::ambient {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

// The same, with the instant a creature square is measured from (tests pass their own).
DecodeResult apply_at(std::uint8_t opcode, protocol::InputMessage& message, GameState& state, base::SteadyTime now);

}  // namespace kemu::game::opcodes::ambient
