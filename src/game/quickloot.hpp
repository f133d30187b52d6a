#pragma once
// The quick-loot containers message (0xC0). Network thread.

#include "game/game_state.hpp"
#include "protocol/message.hpp"

namespace kemu::game::quickloot {

// u8 flag; u8 n; n times (u8 slot, u16 item id). Slots 0..4 are set (an item id of 0 empties the slot,
// a later pair for a slot wins); other slot numbers are read and ignored.
protocol::Result<LootContainers> parse_loot_containers(protocol::InputMessage& message);

}  // namespace kemu::game::quickloot
