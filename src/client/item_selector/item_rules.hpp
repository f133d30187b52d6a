#pragma once
// Which items a hotkey or an action-bar cell may use. Stand-in until the item selector arrives with its
// full rules (fluids, potions, categories and tool names): for now any item the catalogue names.

#include <cstdint>

namespace vandel::item_selector {

bool hotkey_item_allowed(std::uint16_t id);

}  // namespace vandel::item_selector
