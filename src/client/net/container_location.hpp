#pragma once
// Where a container slot is, as commands address it.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/world.hpp"

namespace vandel::net {

// The one way to address a container slot in a command: x 65535, y 64 + the container number, z the slot.
// A container number the location byte cannot hold (16 or more) or a slot past 255 has no location: it is
// refused, never masked onto another container.
inline std::optional<kemu::game::world::Position> slot_location(std::uint8_t container, std::size_t slot) {
    if (container >= 16 || slot > 255) return std::nullopt;
    return kemu::game::world::Position{65535, static_cast<std::uint16_t>(64 + container), static_cast<std::uint8_t>(slot)};
}

}  // namespace vandel::net
