/*
 * Allows any item with a catalogue name and clamps counts: for a stackable item 0 becomes 1 and
 * 250 becomes 100.
 */
#include "client/item_selector/item_rules.hpp"

#include <algorithm>

#include "game/catalog.hpp"

namespace vandel::item_selector {

bool hotkey_item_allowed(std::uint16_t id) { return kemu::game::catalog::name(id).has_value(); }

std::uint8_t clamp_count(std::uint16_t id, std::uint8_t count) {
    const std::uint8_t most = kemu::game::catalog::stackable(id) ? 100 : 1;
    return std::max<std::uint8_t>(1, std::min(count, most));
}

}  // namespace vandel::item_selector
