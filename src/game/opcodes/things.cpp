/*
 * Builds items, outfits and creatures from message bytes for the decoders that meet them inside
 * larger messages. parse_thing reads a code and parse_thing_after_code branches on it, ending in
 * finish_creature, a turn or parse_item. The caller's name table is shared state between calls:
 * one creature form writes it and the other looks names up in it, so messages must be decoded in
 * order of arrival.
 */
#include "game/opcodes/things.hpp"

#include "base/try.hpp"

namespace kemu::game::opcodes {

protocol::Result<world::Item> parse_item(protocol::InputMessage& message, std::uint16_t item_id,
                                         const dat::Things& things) {
    world::Item item{item_id, 0};
    // The message does not say whether a count follows; the item table decides. A table that
    // disagrees with the sender would put every later read off by a byte.
    if (carries_count(things, item_id)) item.count = KEMU_TRY(message.get_u8());
    return item;
}

protocol::Result<world::Outfit> parse_outfit(protocol::InputMessage& message) {
    world::Outfit outfit;
    outfit.look_type = KEMU_TRY(message.get_u16());
    // The branches differ in length, 5 bytes against 2, so the look type must be known before
    // anything else is read.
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

protocol::Result<world::Creature> finish_creature(protocol::InputMessage& message, std::uint32_t creature_id,
                                                  std::string name) {
    world::Creature c;
    c.id = creature_id;
    c.name = std::move(name);
    c.health = KEMU_TRY(message.get_u8());
    c.direction = KEMU_TRY(message.get_u8());
    c.outfit = KEMU_TRY(parse_outfit(message));
    c.light.level = KEMU_TRY(message.get_u8());
    c.light.colour = KEMU_TRY(message.get_u8());
    c.speed = KEMU_TRY(message.get_u16());
    c.skull = KEMU_TRY(message.get_u8());
    c.shield = KEMU_TRY(message.get_u8());
    return c;
}

protocol::Result<world::Thing> parse_thing(protocol::InputMessage& message, const dat::Things& things,
                                           CreatureNames& names) {
    const std::uint16_t code = KEMU_TRY(message.get_u16());
    return parse_thing_after_code(code, message, things, names);
}

protocol::Result<world::Thing> parse_thing_after_code(std::uint16_t code, protocol::InputMessage& message,
                                                      const dat::Things& things, CreatureNames& names) {
    switch (code) {
        case 0x61: {
            const std::uint32_t forget = KEMU_TRY(message.get_u32());
            // An id of 0 means nothing to forget. Erasing comes before the insert below, so when
            // both ids are the same the new name survives.
            if (forget != 0) names.erase(forget);
            const std::uint32_t id = KEMU_TRY(message.get_u32());
            std::string name = KEMU_TRY(message.get_string());
            names.insert_or_assign(id, name);
            return KEMU_TRY(finish_creature(message, id, std::move(name)));
        }
        case 0x62: {
            const std::uint32_t id = KEMU_TRY(message.get_u32());
            const auto known = names.find(id);
            // An id missing from the table is no error: the creature gets an empty name and the
            // table is not changed.
            return KEMU_TRY(finish_creature(message, id, known == names.end() ? std::string() : known->second));
        }
        case 0x63: {
            world::CreatureTurn turn;
            turn.id = KEMU_TRY(message.get_u32());
            turn.direction = KEMU_TRY(message.get_u8());
            return turn;
        }
        // The creature codes share the number range of item ids, so ids 0x61 to 0x63 can never be
        // read as items here.
        default: return KEMU_TRY(parse_item(message, code, things));
    }
}

}  // namespace kemu::game::opcodes
