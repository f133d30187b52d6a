#pragma once
// Readers of the things that several messages carry: a thing of a map square, an item, an outfit and
// a creature. Each returns the message's
// protocol error when the bytes run out. Network thread.

#include <cstdint>
#include <span>
#include <string>

#include "dat/things.hpp"
#include "game/opcodes/decoder.hpp"
#include "game/world.hpp"
#include "protocol/message.hpp"

namespace kemu::game::opcodes {

// Stackable, fluid container, splash and chargeable: the item types whose items carry a count byte.
inline constexpr std::uint64_t counted_flags = (std::uint64_t{1} << dat::flag::stackable) |
                                               (std::uint64_t{1} << dat::flag::fluid_container) |
                                               (std::uint64_t{1} << dat::flag::splash) |
                                               (std::uint64_t{1} << dat::flag::chargeable);
static_assert(counted_flags == 0x8000000C20);

// Whether an item of an id is followed by its count byte, asked of one type table. A map description
// asks it for nearly every thing it reads: made once per description, it holds the item list's bounds
// instead of looking them up for each item. An id past the list or a placeholder has no type.
class CountedItems {
public:
    explicit CountedItems(const dat::Things& things)
        : m_types(things.lists[static_cast<std::size_t>(dat::ThingCategory::Item)]) {}

    bool operator()(std::uint16_t item_id) const {
        if (item_id >= m_types.size()) return false;
        const dat::ThingType& type = m_types[item_id];
        return !type.placeholder && (type.flags & counted_flags) != 0;
    }

private:
    std::span<const dat::ThingType> m_types;
};

inline bool carries_count(const dat::Things& things, std::uint16_t item_id) { return CountedItems(things)(item_id); }

// The item with that id (read by the caller). A count byte follows exactly when the id names an item
// type that is stackable, a fluid container, a splash or chargeable; otherwise the count is 0.
protocol::Result<world::Item> parse_item(protocol::InputMessage& message, std::uint16_t item_id,
                                         const dat::Things& things);

// u16 look type; with a look type: head, body, legs, feet and addons, else a u16 item look; then
// three u16 extra looks and a text.
protocol::Result<world::Outfit> parse_outfit(protocol::InputMessage& message);

// A u16 code, then: 0x61 a creature with its name (u32 id to forget, u32 id, text, body), which the
// name table learns before the body is read; 0x62 a known creature (u32 id, body), named from the
// table; 0x63 a creature turn (u32 id, u8 direction); any other code is an item id.
protocol::Result<world::Thing> parse_thing(protocol::InputMessage& message, const dat::Things& things,
                                           CreatureNames& names);
// The same thing after its code, which the caller has read (a map square reads each code once to
// tell an item, a creature and its end marker apart).
protocol::Result<world::Thing> parse_thing_after_code(std::uint16_t code, protocol::InputMessage& message,
                                                      const dat::Things& things, CreatureNames& names);

// The creature body: u8 health, u8 direction, outfit, u8 light level, u8 light colour, u16 speed,
// u8 skull, u8 shield.
protocol::Result<world::Creature> finish_creature(protocol::InputMessage& message, std::uint32_t creature_id,
                                                  std::string name);

}  // namespace kemu::game::opcodes
