#pragma once
// Market messages 0xF6 to 0xF9: the market opened and closed, an item's details, and offer lists.
// Network thread.

#include <cstdint>
#include <vector>

#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/opcodes/decoder.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes::market {

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things& things,
                   CreatureNames& names, GameState& state);

// Offer lists: a u32 count and its entries, all of the given kind (0 buy, 1 sell). Room for at most
// 4096 entries is reserved up front, whatever the count says.
protocol::Result<std::vector<MarketOffer>> read_market_offers(protocol::InputMessage& message, std::uint8_t kind,
                                                              std::uint16_t item_id);
protocol::Result<std::vector<MarketOffer>> read_market_own_offers(protocol::InputMessage& message, std::uint8_t kind);
// A history state of 4 or more is stored as 0.
protocol::Result<std::vector<MarketOffer>> read_market_history(protocol::InputMessage& message, std::uint8_t kind);
// One statistics list: a u8 count and its entries.
protocol::Result<std::vector<MarketStatistics>> read_market_detail(protocol::InputMessage& message);

}  // namespace kemu::game::opcodes::market
