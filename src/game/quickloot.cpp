/*
 * Decodes one message body field by field into a fresh record, in which a later pair for a slot
 * overwrites an earlier one.
 */
#include "game/quickloot.hpp"

#include "base/try.hpp"

namespace kemu::game::quickloot {

protocol::Result<LootContainers> parse_loot_containers(protocol::InputMessage& message) {
    LootContainers loot;
    loot.flag = KEMU_TRY(message.get_u8()) != 0;
    const std::uint8_t n = KEMU_TRY(message.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        const std::uint8_t slot = KEMU_TRY(message.get_u8());
        const std::uint16_t item_id = KEMU_TRY(message.get_u16());
        // Checked after the item id is read, so the next pair still starts at the right byte.
        if (slot >= loot.slots.size()) continue;
        loot.slots[slot] = item_id != 0 ? std::optional<std::uint16_t>(item_id) : std::nullopt;
    }
    return loot;
}

}  // namespace kemu::game::quickloot
