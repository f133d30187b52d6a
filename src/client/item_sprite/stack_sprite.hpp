#pragma once
// Which sprite of an item type shows for a stack count or a fluid sub-type, at the item-cell animation clock.
// Every item picture outside the map goes through it: the UI's item painter, container cells, the outfit
// preview's floor. UI thread.

#include <cstdint>
#include <optional>

namespace kemu::dat {
struct ThingType;
}

namespace vandel::item_sprite {

// The sprite for the count (or sub-type) `n` with the animation clock at `clock_ms`: the fluid picture of a
// fluid container or splash, the stack picture of a stackable, else the first sprite of the phase; none when
// the type has no sprite ids.
std::optional<std::uint16_t> stack_sprite_id_at(const kemu::dat::ThingType& type, std::uint8_t n,
                                                std::uint64_t clock_ms);
// The same at the item-cell clock of this frame.
std::optional<std::uint16_t> stack_sprite_id(const kemu::dat::ThingType& type, std::uint8_t n);

}  // namespace vandel::item_sprite
