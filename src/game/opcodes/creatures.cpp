/*
 * Applies changes of single creatures: health, light, outfit, speed, skull and shield, plus two
 * notices about the player's target and walk. The value is read from the message first and then
 * written to the world map, if there is one. Light and speed are also recorded by creature id in
 * state.marks, apart from the map, so they are kept even when no map exists.
 */
#include "game/opcodes/creatures.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "game/opcodes/things.hpp"

namespace kemu::game::opcodes::creatures {

namespace {

using protocol::InputMessage;

// The first entry with the id gets the value; without one, (id, value) goes to the end.
template <typename Entry, typename Value>
void set_override(std::vector<Entry>& list, std::uint32_t id, Value Entry::*field, Value value) {
    // The member pointer lets one function serve both lists. Searching first keeps a repeated
    // message from adding a second entry for the same creature.
    const auto it = std::ranges::find(list, id, &Entry::creature_id);
    if (it != list.end()) {
        (*it).*field = value;
    } else {
        Entry entry;
        entry.creature_id = id;
        entry.*field = value;
        list.push_back(entry);
    }
}

protocol::Result<void> decode(std::uint8_t opcode, InputMessage& m, GameState& state) {
    // This and 0xB5 must be handled before the id is read: 0xA3 reads no bytes and 0xB5 just one,
    // so neither has four to give.
    if (opcode == 0xA3) {
        state.target_cancelled = true;
        return {};
    }
    if (opcode == 0xB5) {
        state.walk_cancelled = KEMU_TRY(m.get_u8());
        return {};
    }
    const std::uint32_t id = KEMU_TRY(m.get_u32());
    // Null while there is no world. The cases below still read their value then, so the message is
    // consumed in the same way.
    world::WorldMap* map = state.world ? &*state.world : nullptr;
    switch (opcode) {
        case 0x8C: {
            const std::uint8_t health = KEMU_TRY(m.get_u8());
            if (map) map->edit_creatures(id, [&](world::Creature& c) { c.health = health; });
            break;
        }
        case 0x8D: {
            world::Light light;
            light.level = KEMU_TRY(m.get_u8());
            light.colour = KEMU_TRY(m.get_u8());
            set_override(state.marks.edit().creature_lights, id, &CreatureLight::light, light);
            if (map) map->set_creature_light(id, light);
            break;
        }
        case 0x8E: {
            const world::Outfit outfit = KEMU_TRY(parse_outfit(m));
            if (map) map->edit_creatures(id, [&](world::Creature& c) { c.outfit = outfit; });
            break;
        }
        case 0x8F: {
            const std::uint16_t speed = KEMU_TRY(m.get_u16());
            set_override(state.marks.edit().creature_speeds, id, &CreatureSpeed::speed, speed);
            if (map) map->set_creature_speed(id, speed);
            break;
        }
        case 0x90: {
            const std::uint8_t skull = KEMU_TRY(m.get_u8());
            // Skull and shield have no entry in state.marks, so without a map the value is lost.
            if (map) map->set_creature_skull(id, skull);
            break;
        }
        // Only 0x91 gets here, given the opcodes apply lets through.
        default: {
            const std::uint8_t shield = KEMU_TRY(m.get_u8());
            if (map) map->set_creature_shield(id, shield);
            break;
        }
    }
    return {};
}

}  // namespace

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things&, CreatureNames&,
                   GameState& state) {
    // Must stay in step with decode, whose default case would read an unlisted opcode as a shield
    // change.
    const bool ours = (opcode >= 0x8C && opcode <= 0x91) || opcode == 0xA3 || opcode == 0xB5;
    if (!ours) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(decode(opcode, message, state), GameError::from_protocol);
    return {};
}

}  // namespace kemu::game::opcodes::creatures
