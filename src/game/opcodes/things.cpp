#include "game/opcodes/things.hpp"

#include "base/try.hpp"

namespace kemu::game::opcodes {

namespace {

// Stackable, fluid container, splash and chargeable: the types whose items carry a count byte.
constexpr std::uint64_t counted_flags = (std::uint64_t{1} << dat::flag::stackable) |
                                        (std::uint64_t{1} << dat::flag::fluid_container) |
                                        (std::uint64_t{1} << dat::flag::splash) |
                                        (std::uint64_t{1} << dat::flag::chargeable);
static_assert(counted_flags == 0x8000000C20);

}  // namespace

protocol::Result<world::Item> parse_item(protocol::InputMessage& message, std::uint16_t item_id,
                                         const dat::Things& things) {
    world::Item item{item_id, 0};
    const dat::ThingType* type = things.get(dat::ThingCategory::Item, item_id);
    if (type != nullptr && (type->flags & counted_flags) != 0) item.count = KEMU_TRY(message.get_u8());
    return item;
}

protocol::Result<world::Outfit> parse_outfit(protocol::InputMessage& message) {
    world::Outfit outfit;
    outfit.look_type = KEMU_TRY(message.get_u16());
    if (outfit.look_type != 0) {
        outfit.head = KEMU_TRY(message.get_u8());
        outfit.body = KEMU_TRY(message.get_u8());
        outfit.legs = KEMU_TRY(message.get_u8());
        outfit.feet = KEMU_TRY(message.get_u8());
        outfit.addons = KEMU_TRY(message.get_u8());
    } else {
        outfit.look_item = KEMU_TRY(message.get_u16());
    }
    for (std::uint16_t& look : outfit.extra_looks) look = KEMU_TRY(message.get_u16());
    outfit.look_text = KEMU_TRY(message.get_string());
    return outfit;
}

}  // namespace kemu::game::opcodes
