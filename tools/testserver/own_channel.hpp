#pragma once
// A chat channel of the player's own in the small world. The channel list offers it (0xFFFF, "Private Chat
// Channel"); creating it (0xAA) opens it as "{player}'s Channel" (0xB2), where what the player says comes back.
// He invites (0xAB) and excludes (0xAC) the players the world knows (Irvela, Hollis) by name, and the Server Log
// says so ("Irvela has been invited.", "Irvela has been excluded."); Irvela, once invited, greets the channel at
// the next tick. A name the world does not know, or one not invited, is refused with a line of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testserver/script.hpp"

namespace kemu::testserver {

class OwnChannel {
public:
    explicit OwnChannel(std::string player_name);

    // How the channel list names the channel before it exists, and the channel's id once created.
    static constexpr std::uint16_t list_id = 0xFFFF;
    static constexpr const char* list_name = "Private Chat Channel";
    static constexpr std::uint16_t id = 101;
    static constexpr const char* greeting = "Thanks for having me here!";

    static bool handles(std::uint8_t opcode) { return opcode == 0xAA || opcode == 0xAB || opcode == 0xAC; }
    std::vector<Bytes> answer(const Bytes& message);
    // Whether the channel is there for the player's lines (he created it).
    bool open() const { return m_open; }
    // Irvela's greeting, once, the tick after her invitation.
    std::vector<Bytes> tick();

private:
    std::string m_player_name;
    bool m_open = false;
    std::vector<std::string> m_invited;
    bool m_greets = false;
};

}  // namespace kemu::testserver
