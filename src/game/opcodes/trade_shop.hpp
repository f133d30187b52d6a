#pragma once
// Merchant shop (0x7A to 0x7C) and player trade (0x7D to 0x7F) messages. Each reads its whole body
// before it changes the state. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::trade_shop {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

// One side of a trade: the player's name and the offered items.
protocol::Result<TradeSide> parse_trade_side(protocol::InputMessage& message, const dat::Things& things);

}  // namespace kemu::game::opcodes::trade_shop
