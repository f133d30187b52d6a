#pragma once
// Readers of the things that several messages carry: an item and an outfit. Each returns the message's
// protocol error when the bytes run out. Network thread.

#include <cstdint>

#include "dat/things.hpp"
#include "game/world.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes {

// The item with that id (read by the caller). A count byte follows exactly when the id names an item
// type that is stackable, a fluid container, a splash or chargeable; otherwise the count is 0.
protocol::Result<world::Item> parse_item(protocol::InputMessage& message, std::uint16_t item_id,
                                         const dat::Things& things);

// u16 look type; with a look type: head, body, legs, feet and addons, else a u16 item look; then
// three u16 extra looks and a text.
protocol::Result<world::Outfit> parse_outfit(protocol::InputMessage& message);

}  // namespace kemu::game::opcodes
