#pragma once
// The small world's parties. Irvela, in the meadow, hunts with Hollis, who is off by the pond's north shore:
// said near her, "party" makes her party invite the player (her shield then says so), and Join (0xA4 with her
// id) makes the player the third member. The player may found a party too: "Invite to party" on Irvela
// (0xA3) lists her as invited, and she joins at the world's second tick after it. "Leave party" (0xA7) leaves it; a party
// the player led ends with him. Each change is told as the party message (0x3C) and the shields (0x91) of
// those whose standing changed, as the player sees them, with a line in the Server Log.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "testserver/map_wire.hpp"
#include "testserver/script.hpp"

namespace kemu::testserver {

class PartyDesk {
public:
    // The message that gives a creature of the map its shield (0x91), keeping it in the world's squares.
    using ShieldChange = std::function<Bytes(std::uint32_t creature, std::uint8_t shield)>;

    PartyDesk(std::uint32_t player_id, std::string player_name, ShieldChange shield);

    // Hollis (SmallWorld::hollis_id) stands far enough from the meadow that the player's party list shows how far and where.
    static constexpr mapwire::WirePosition hollis_at{120, 86, 7};
    // What a member's shield shows to the player: none, "invites you", "invited by you", member, leader.
    enum Shield : std::uint8_t { none = 0, inviting = 1, invited = 2, member = 3, leader = 4 };

    static bool handles(std::uint8_t opcode) { return opcode == 0xA3 || opcode == 0xA4 || opcode == 0xA7; }
    // Invite (0xA3), join (0xA4) and leave (0xA7); `player` is where the player stands now.
    std::vector<Bytes> answer(const Bytes& message, mapwire::WirePosition player);
    // A word said where the player stands, already lower case: "party" near Irvela starts her invitation.
    std::vector<Bytes> said(const std::string& lower, bool near_irvela, mapwire::WirePosition player);
    // Irvela takes up the player's invitation at the second tick after it: the invitation stands for a tick.
    std::vector<Bytes> tick(mapwire::WirePosition player);

private:
    enum class Standing {
        Alone,
        InvitedByIrvela,  // her party (Irvela, Hollis) invites the player
        InIrvelas,        // the player is the third member of her party
        Inviting,         // the player leads a party of his own that invites Irvela
        Leading,          // Irvela has joined the player's party
    };
    struct Member {
        std::uint32_t id;
        std::string name;
        mapwire::WirePosition at;
        bool leader = false;
    };
    // The party message of the party under `key` as the player sees it; no members and no invitations end it.
    Bytes party_message(std::uint32_t key, const std::vector<Member>& members, bool invites_player,
                        bool invites_irvela) const;
    Member me(mapwire::WirePosition player, bool leader) const;
    // The messages of the standing the desk moved to.
    std::vector<Bytes> told(Standing now, mapwire::WirePosition player);

    std::uint32_t m_player_id;
    std::string m_player_name;
    ShieldChange m_shield;
    Standing m_standing = Standing::Alone;
    // Ticks until Irvela answers the player's invitation; 0 while she has none to answer.
    int m_irvela_answers = 0;
};

}  // namespace kemu::testserver
