#pragma once
// Which items a hotkey or an action-bar cell may use. Stand-in until the item selector arrives with its
// full rules (fluids, potions, categories and tool names): for now any item the catalogue names, and the
// count range of stackable and single items.

#include <cstdint>

namespace vandel::item_selector {

bool hotkey_item_allowed(std::uint16_t id);
// A count brought into the item's range: 1 to 100 for a stackable item, 1 for any other (fluids are not
// counted and are never clamped by their callers).
std::uint8_t clamp_count(std::uint16_t id, std::uint8_t count);

}  // namespace vandel::item_selector
