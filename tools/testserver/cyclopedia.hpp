#pragma once
// The small world's cyclopedia desk: it reads the client's cyclopedia requests (0x32, 54, u16 length, JSON) and
// answers the item, spell and bestiary lists in several pieces each, or with a "same" confirmation when the
// version the client sent is current. A test can keep it silent on a kind for a number of requests, so that the
// client's deadline runs out. Runs on the server's thread.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "testserver/script.hpp"

namespace kemu::testserver {

// The extended message and sub-opcode that carry cyclopedia requests and answers.
inline constexpr std::uint8_t cyclopedia_extended = 0x32, cyclopedia_sub_opcode = 54;

// The server message 0x32, 54 carrying one JSON answer text (the bestiary, charms and houses answer on the same
// channel).
Bytes cyclopedia_answer(std::string_view text);
Bytes cyclopedia_answer(const nlohmann::json& answer);
// Whether a client message is a cyclopedia request (its JSON text follows a u16 length).
inline bool is_cyclopedia_request(const Bytes& message) {
    return message.size() >= 4 && message[0] == cyclopedia_extended && message[1] == cyclopedia_sub_opcode;
}

class CyclopediaDesk {
public:
    // The versions of the lists it serves.
    static constexpr const char* items_version = "items-1";
    static constexpr const char* spells_version = "spells-1";
    static constexpr const char* bestiary_version = "bestiary-1";
    // How many rows each list holds.
    static std::size_t item_count();
    static std::size_t spell_count();
    static std::size_t creature_count();

    // Requests of a kind ("items", "spells", ...) left unanswered, counted down as they come.
    std::map<std::string, unsigned> silent;
    // The items quick looting passes by (tools/testserver/cyclopedia_details.hpp).
    std::set<std::uint16_t> skipped;

    // The answers to one client message, or none when it is not a cyclopedia request.
    std::optional<std::vector<Bytes>> answer(const Bytes& message);
};

}  // namespace kemu::testserver
