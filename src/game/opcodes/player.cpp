/*
 * Decodes one player message into GameState. apply turns away opcodes that are not its own, then
 * apply_read picks the case; the read functions build a complete value from the bytes, and only
 * then is it stored or handed to a helper that merges it into a list or map. A read that fails
 * inside KEMU_TRY leaves at once with the protocol error, which apply converts to a GameError.
 * Statistics, skills and lights replace the previous value, while creature timers and outfit
 * windows are added to their lists.
 */
#include "game/opcodes/player.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "game/opcodes/extended_texts.hpp"
#include "game/opcodes/things.hpp"

namespace kemu::game::opcodes::player {

namespace {

using protocol::InputMessage;
using protocol::Result;

// The kind is the first byte (0 when the body is empty); only kind 0 carries a penalty, 100 when
// the byte is missing. Missing bytes take these defaults instead of failing.
Death read_death(InputMessage& m) {
    Death death;
    death.kind = m.get_u8().value_or(0);
    // With an empty body both reads fail, which gives kind 0 and penalty 100. For another kind no
    // second byte is read and the penalty keeps the value Death starts with.
    if (death.kind == 0) death.penalty = m.get_u8().value_or(100);
    return death;
}

Result<PartyMember> read_party_member(InputMessage& m) {
    PartyMember member;
    member.id = KEMU_TRY(m.get_u32());
    member.name = KEMU_TRY(m.get_string());
    member.field_a = KEMU_TRY(m.get_u16());
    member.field_b = KEMU_TRY(m.get_u8());
    member.field_c = KEMU_TRY(m.get_u8());
    member.x = KEMU_TRY(m.get_u16());
    member.y = KEMU_TRY(m.get_u16());
    member.z = KEMU_TRY(m.get_u8());
    // Three bits of one byte; the others are ignored. Flags of 0x05 set leader and flag_c and
    // leave self_mark false.
    const std::uint8_t flags = KEMU_TRY(m.get_u8());
    member.leader = (flags & 0x01) != 0;
    member.self_mark = (flags & 0x02) != 0;
    member.flag_c = (flags & 0x04) != 0;
    return member;
}

Result<PartyState> read_party(InputMessage& m) {
    PartyState party;
    const std::uint8_t flags = KEMU_TRY(m.get_u8());
    party.flag_a = (flags & 0x01) != 0;
    party.flag_b = (flags & 0x02) != 0;
    party.key = KEMU_TRY(m.get_u32());
    party.second_id = KEMU_TRY(m.get_u32());
    // Members and invitations each have their own u8 count, and the second count can only be found
    // once every member entry has been read. A count of 0 leaves its list empty.
    const std::uint8_t members = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < members; ++i) party.members.push_back(KEMU_TRY(read_party_member(m)));
    const std::uint8_t invitations = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < invitations; ++i) {
        PartyInvitation invitation;
        invitation.creature_id = KEMU_TRY(m.get_u32());
        invitation.name = KEMU_TRY(m.get_string());
        party.invitations.push_back(std::move(invitation));
    }
    return party;
}

void apply_party(PartyState party, GameState& state) {
    // Goes up for each party message applied, even when the erase below finds nothing to remove.
    ++state.party_revision;
    // A party with neither members nor invitations is a removal, and erasing an unknown key does
    // nothing. A party with invitations alone is still stored.
    if (party.members.empty() && party.invitations.empty()) {
        state.social.edit().parties.erase(party.key);
    } else {
        // The key is copied out first because the party itself is moved from in the next call.
        const std::uint32_t key = party.key;
        state.social.edit().parties.insert_or_assign(key, std::move(party));
    }
}

// Each entry takes 7 bytes, so a message with n = 2 is 1 + 14 = 15 bytes long.
Result<std::vector<FarLight>> read_far_lights(InputMessage& m) {
    std::vector<FarLight> lights;
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        FarLight light;
        light.x = KEMU_TRY(m.get_u16());
        light.y = KEMU_TRY(m.get_u16());
        light.z = KEMU_TRY(m.get_u8());
        light.level = KEMU_TRY(m.get_u8());
        light.colour = KEMU_TRY(m.get_u8());
        lights.push_back(light);
    }
    return lights;
}

// The slot becomes the list's last entry, whatever entries it had before.
void set_inventory_slot(GameState& state, std::uint8_t slot, std::optional<InventoryItem> item) {
    std::vector<InventorySlot>& inventory = state.belongings.edit().inventory;
    // Dropping the old entry before adding the new one keeps the list at one entry per slot.
    std::erase_if(inventory, [&](const InventorySlot& s) { return s.slot == slot; });
    inventory.push_back({slot, item});
}

// A fixed body of 22 bytes with fields of different widths: reading one field with the wrong width
// would shift each field after it.
Result<PlayerStats> read_stats(InputMessage& m) {
    PlayerStats stats;
    stats.hp = KEMU_TRY(m.get_u16());
    stats.max_hp = KEMU_TRY(m.get_u16());
    stats.capacity = KEMU_TRY(m.get_u16());
    stats.experience = KEMU_TRY(m.get_u32());
    stats.level = KEMU_TRY(m.get_u16());
    stats.level_percent = KEMU_TRY(m.get_u8());
    stats.mana = KEMU_TRY(m.get_u16());
    stats.max_mana = KEMU_TRY(m.get_u16());
    stats.magic_level = KEMU_TRY(m.get_u8());
    stats.magic_level_percent = KEMU_TRY(m.get_u8());
    stats.soul = KEMU_TRY(m.get_u8());
    stats.extra = KEMU_TRY(m.get_u16());
    return stats;
}

Result<std::array<SkillLevel, 7>> read_skills(InputMessage& m) {
    std::array<SkillLevel, 7> skills;
    // No count is sent: seven pairs, 14 bytes, are read, and only the position in the array tells
    // which skill a pair belongs to.
    for (SkillLevel& skill : skills) {
        skill.level = KEMU_TRY(m.get_u8());
        skill.percent = KEMU_TRY(m.get_u8());
    }
    return skills;
}

Result<OutfitWindow> read_outfit_window(InputMessage& m) {
    OutfitWindow window;
    window.current = KEMU_TRY(parse_outfit(m));
    const std::uint8_t n = KEMU_TRY(m.get_u8());
    for (std::uint8_t i = 0; i < n; ++i) {
        OutfitChoice choice;
        choice.look_type = KEMU_TRY(m.get_u16());
        choice.name = KEMU_TRY(m.get_string());
        choice.addons = KEMU_TRY(m.get_u8());
        window.outfits.push_back(std::move(choice));
    }
    // The number of lists is not read from the message but fixed by window.lists. Each list brings
    // its own count, so an empty one still takes a byte.
    for (std::vector<OutfitListEntry>& list : window.lists) {
        const std::uint8_t count = KEMU_TRY(m.get_u8());
        for (std::uint8_t i = 0; i < count; ++i) {
            OutfitListEntry entry;
            entry.id = KEMU_TRY(m.get_u16());
            entry.name = KEMU_TRY(m.get_string());
            list.push_back(std::move(entry));
        }
    }
    return window;
}

// Added or, for a known creature id, replaced in place with its position kept.
void apply_vip(GameState& state, VipEntry entry) {
    std::vector<VipEntry>& vip = state.social.edit().vip;
    const auto it = std::ranges::find(vip, entry.id, &VipEntry::id);
    if (it != vip.end()) {
        it->name = std::move(entry.name);
        it->status = entry.status;
    } else {
        vip.push_back(std::move(entry));
    }
}

void set_vip_status(GameState& state, std::uint32_t id, std::uint8_t status) {
    std::vector<VipEntry>& vip = state.social.edit().vip;
    const auto it = std::ranges::find(vip, id, &VipEntry::id);
    // An unknown id is ignored: the status messages carry no name from which an entry could be
    // made.
    if (it != vip.end()) it->status = status;
}

Result<void> apply_read(std::uint8_t opcode, InputMessage& m, const dat::Things& things, GameState& state) {
    switch (opcode) {
        case 0x1D:
        case 0x1E: return {};  // pings: the frame handling answers them before dispatch
        case 0x28: state.death = read_death(m); return {};
        case 0x32: {
            const std::uint8_t sub_opcode = KEMU_TRY(m.get_u8());
            apply_extended_text(sub_opcode, KEMU_TRY(m.get_string()), state);
            return {};
        }
        case 0x3B: {
            CreatureTimer timer;
            timer.creature_id = KEMU_TRY(m.get_u32());
            timer.milliseconds = KEMU_TRY(m.get_u32());
            timer.flag = KEMU_TRY(m.get_u8()) != 0;
            // Added without looking for an earlier timer of the same creature, so one creature can
            // have several, in order of arrival.
            state.creature_timers.push_back(timer);
            return {};
        }
        case 0x3C: apply_party(KEMU_TRY(read_party(m)), state); return {};
        // The right side of an assignment is evaluated first, so a failed read returns before
        // edit() is called and the old lights stay. On success the whole list is replaced; a count
        // of 0 clears it.
        case 0x3D: state.marks.edit().far_lights = KEMU_TRY(read_far_lights(m)); return {};
        case 0x78: {
            const std::uint8_t slot = KEMU_TRY(m.get_u8());
            const std::uint16_t id = KEMU_TRY(m.get_u16());
            // The body is 3 or 4 bytes long, since parse_item reads a count byte only for item
            // types that carry one. Without it the slot's item gets count 0.
            const world::Item item = KEMU_TRY(parse_item(m, id, things));
            set_inventory_slot(state, slot, InventoryItem{item.id, item.count});
            return {};
        }
        // The emptied slot stays in the list as an entry without an item.
        case 0x79: set_inventory_slot(state, KEMU_TRY(m.get_u8()), std::nullopt); return {};
        case 0x82: {
            // Filled apart from the state, so a body that ends after the level cannot pair a new
            // level with the old colour.
            WorldLight light;
            light.level = KEMU_TRY(m.get_u8());
            light.colour = KEMU_TRY(m.get_u8());
            state.world_light = light;
            return {};
        }
        case 0xA0: state.stats = KEMU_TRY(read_stats(m)); return {};
        case 0xA1: state.skills = KEMU_TRY(read_skills(m)); return {};
        case 0xA2: state.icons = KEMU_TRY(m.get_u16()); return {};
        case 0xA7: {
            FightModes modes;
            modes.a = KEMU_TRY(m.get_u8());
            modes.b = KEMU_TRY(m.get_u8());
            modes.c = KEMU_TRY(m.get_u8());
            state.fight_modes = modes;
            return {};
        }
        case 0xC8: state.outfit_window.push_back(KEMU_TRY(read_outfit_window(m))); return {};
        case 0xD2: {
            VipEntry entry;
            entry.id = KEMU_TRY(m.get_u32());
            entry.name = KEMU_TRY(m.get_string());
            entry.status = KEMU_TRY(m.get_u8());
            apply_vip(state, std::move(entry));
            return {};
        }
        // 0xD3 and 0xD4 carry just the id; the opcode itself gives the status, 1 or 0.
        case 0xD3: set_vip_status(state, KEMU_TRY(m.get_u32()), 1); return {};
        case 0xD4: set_vip_status(state, KEMU_TRY(m.get_u32()), 0); return {};
        default: break;
    }
    return {};
}

// Must name the same opcodes as the cases of apply_read. One listed only here would be reported as
// handled with its body unread; one listed only there would never be reached.
bool is_player_opcode(std::uint8_t opcode) {
    switch (opcode) {
        case 0x1D: case 0x1E: case 0x28: case 0x32: case 0x3B: case 0x3C: case 0x3D: case 0x78: case 0x79:
        case 0x82: case 0xA0: case 0xA1: case 0xA2: case 0xA7: case 0xC8: case 0xD2: case 0xD3: case 0xD4:
            return true;
        default: return false;
    }
}

}  // namespace

DecodeResult apply(std::uint8_t opcode, InputMessage& message, const dat::Things& things, CreatureNames&,
                   GameState& state) {
    // Checked before any byte is read, so a refused opcode leaves the message and the state as
    // they were.
    if (!is_player_opcode(opcode)) return std::unexpected(GameError::unhandled_opcode(opcode));
    KEMU_TRY_MAP(apply_read(opcode, message, things, state), GameError::from_protocol);
    return {};
}

}  // namespace kemu::game::opcodes::player
