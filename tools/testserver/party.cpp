/*
 * Plays a party between the player and Irvela, with Hollis as a member of hers, as a small state
 * machine over m_standing. answer(), said() and tick() decide whether a step is allowed from the
 * present standing, and told() makes it: it stores the new standing and builds the party message,
 * both shields and a line of text in one frame. The client's party list is sent whole each time,
 * so nothing is tracked about what it already shows.
 */
#include "testserver/party.hpp"

#include <utility>

#include "base/bytes.hpp"
#include "testserver/small_world.hpp"
#include "testserver/social_wire.hpp"

namespace kemu::testserver {

namespace {

// The same values are sent for every member of a party.
constexpr std::uint16_t level = 8;
constexpr std::uint8_t health = 100, mana = 100;

// The creature id after the opcode, low byte first, or 0 when the message is too short to hold
// one. The cast keeps the shift into the top byte unsigned.
std::uint32_t creature_of(const Bytes& message) {
    if (message.size() < 5) return 0;
    return message[1] | message[2] << 8 | message[3] << 16 | static_cast<std::uint32_t>(message[4]) << 24;
}

}  // namespace

// The callback makes the shield message for a creature, so the desk holds only the party's own
// state.
PartyDesk::PartyDesk(std::uint32_t player_id, std::string player_name, ShieldChange shield)
    : m_player_id(player_id), m_player_name(std::move(player_name)), m_shield(std::move(shield)) {}

PartyDesk::Member PartyDesk::me(mapwire::WirePosition player, bool leader) const {
    return {m_player_id, m_player_name, player, leader};
}

// Writes the whole party: its key, the members, then those invited but not yet in it. The callers
// use the leader's id as the key, and an empty member list tells the client that the party with
// that key is gone.
Bytes PartyDesk::party_message(std::uint32_t key, const std::vector<Member>& members, bool invites_player,
                               bool invites_irvela) const {
    base::ByteWriter out;
    out.u8(0x3C);
    out.u8(0);  // flags
    out.u32(key);
    out.u32(0);  // second id
    out.u8(static_cast<std::uint8_t>(members.size()));
    for (const Member& m : members) {
        out.u32(m.id);
        social::write_text(out, m.name);
        out.u16(level);
        out.u8(health);
        out.u8(mana);
        out.u16(m.at.x);
        out.u16(m.at.y);
        out.u8(m.at.z);
        // Leader; the player's own entry; the player gets no arrow or minimap dot of his own.
        const bool self = m.id == m_player_id;
        // The player as leader gets 1 + 2 + 4 = 7 and as a plain member 6; Irvela gets 1 when she
        // leads, and Hollis 0.
        out.u8(static_cast<std::uint8_t>((m.leader ? 1 : 0) | (self ? 2 : 0) | (self ? 4 : 0)));
    }
    // The count must match the entries written below, as the client reads that many.
    const std::uint8_t invitations = (invites_player ? 1 : 0) + (invites_irvela ? 1 : 0);
    out.u8(invitations);
    if (invites_player) {
        out.u32(m_player_id);
        social::write_text(out, m_player_name);
    }
    if (invites_irvela) {
        out.u32(SmallWorld::trader_id);
        social::write_text(out, SmallWorld::trader_name);
    }
    return out.take();
}

// The one place where the standing changes. It does not check the step, so callers must do that
// first. The old standing is kept because leaving reads differently depending on whose party it
// was.
std::vector<Bytes> PartyDesk::told(Standing now, mapwire::WirePosition player) {
    const Standing before = std::exchange(m_standing, now);
    const Member irvela{SmallWorld::trader_id, SmallWorld::trader_name, SmallWorld::trader, false};
    const Member hollis{SmallWorld::hollis_id, SmallWorld::chatter_name, hollis_at, false};
    Member irvela_leads = irvela;
    irvela_leads.leader = true;
    std::vector<Bytes> out;
    // Each change sends both shields, the player's first and Irvela's second, even when one of
    // them stays as it was.
    const auto shields = [&](std::uint8_t mine, std::uint8_t hers) {
        out.push_back(m_shield(m_player_id, mine));
        out.push_back(m_shield(SmallWorld::trader_id, hers));
    };
    switch (now) {
        case Standing::Alone: {
            // The party the player was in is gone from his sight.
            const bool own = before == Standing::Inviting || before == Standing::Leading;
            // The key must be that of the party being left: the player's id if he founded it,
            // otherwise Irvela's.
            out.push_back(party_message(own ? m_player_id : SmallWorld::trader_id, {}, false, false));
            shields(none, none);
            out.push_back(text_message(0x16, own ? "Your party has been disbanded." : "You have left the party."));
            break;
        }
        case Standing::InvitedByIrvela:
            // The player is listed under the invitations and not among the members until he joins.
            out.push_back(party_message(SmallWorld::trader_id, {irvela_leads, hollis}, true, false));
            shields(none, inviting);
            out.push_back(text_message(0x16, std::string(SmallWorld::trader_name) + " has invited you to her party."));
            break;
        case Standing::InIrvelas:
            out.push_back(party_message(SmallWorld::trader_id, {irvela_leads, hollis, me(player, false)}, false, false));
            shields(member, leader);
            out.push_back(text_message(0x16, std::string("You have joined ") + SmallWorld::trader_name + "'s party."));
            break;
        case Standing::Inviting:
            // The party already exists with the player as its only member while Irvela's answer is
            // pending.
            out.push_back(party_message(m_player_id, {me(player, true)}, false, true));
            shields(leader, invited);
            out.push_back(text_message(0x16, std::string(SmallWorld::trader_name) + " has been invited to your party."));
            break;
        case Standing::Leading:
            out.push_back(party_message(m_player_id, {me(player, true), irvela}, false, false));
            shields(leader, member);
            out.push_back(text_message(0x16, std::string(SmallWorld::trader_name) + " has joined the party."));
            break;
    }
    // The party and the shields change together.
    return social::one_frame(out);
}

std::vector<Bytes> PartyDesk::answer(const Bytes& message, mapwire::WirePosition player) {
    switch (message[0]) {
        case 0xA3:  // invite: only Irvela is about, and only a player without a party founds one
            if (creature_of(message) != SmallWorld::trader_id || m_standing != Standing::Alone) return {};
            // Counted down by tick(): the first tick leaves 1 and does nothing, the second reaches
            // 0 and she joins.
            m_irvela_answers = 2;
            return told(Standing::Inviting, player);
        case 0xA4:  // join: the party that invites the player
            if (creature_of(message) != SmallWorld::trader_id || m_standing != Standing::InvitedByIrvela) return {};
            return told(Standing::InIrvelas, player);
        case 0xA7:  // leave
            // An invitation alone is not a party to leave, so it stays open.
            if (m_standing == Standing::Alone || m_standing == Standing::InvitedByIrvela) return {};
            // Stops a pending answer, so that she does not join a party already disbanded.
            m_irvela_answers = 0;
            return told(Standing::Alone, player);
        default: return {};
    }
}

// The text must arrive in lower case and be exactly the one word; a sentence containing it does
// not count.
std::vector<Bytes> PartyDesk::said(const std::string& lower, bool near_irvela, mapwire::WirePosition player) {
    if (lower != "party" || !near_irvela || m_standing != Standing::Alone) return {};
    return told(Standing::InvitedByIrvela, player);
}

std::vector<Bytes> PartyDesk::tick(mapwire::WirePosition player) {
    // The order matters: testing for 0 first keeps the countdown from running below it, and the
    // standing is looked at only on the tick where it runs out.
    if (m_irvela_answers == 0 || --m_irvela_answers > 0 || m_standing != Standing::Inviting) return {};
    return told(Standing::Leading, player);
}

}  // namespace kemu::testserver
