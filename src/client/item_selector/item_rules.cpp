#include "client/item_selector/item_rules.hpp"

#include "game/catalog.hpp"

namespace vandel::item_selector {

bool hotkey_item_allowed(std::uint16_t id) { return kemu::game::catalog::name(id).has_value(); }

}  // namespace vandel::item_selector
