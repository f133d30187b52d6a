#pragma once
// The rule-violation reports of the small world and the gamemaster who handles them. Every session of a run
// shares one book of pending reports (in the world's keep): two come with the world, and a player's report
// (talk of type 6) joins them under the player's name, or replaces the text of his earlier one. The world's
// gamemaster (`SmallWorld::gamemaster_name`) finds the Rule Violations channel in the channel list; opening it
// (0x98) sends the pending reports (0xAE). Processing one (0x9B) or closing it (0x9C) takes it off the book and
// the list (0xAF); the reporter of one of the world's reports then answers in the conversation (talk of type 8). A
// player's cancelling (0x9D) takes his own report back.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testserver/script.hpp"

namespace kemu::testserver {

// The pending reports, oldest first: (reporter, text).
struct ReportBook {
    std::vector<std::pair<std::string, std::string>> pending = {
        {"Wren", "A player called Brute has stood on the stairs down to the cave for an hour and will not let "
                 "anyone pass. He laughs at everyone who asks him to move and calls them names."},
        {"Hollis", "Someone keeps posting the same trade offer in World Chat every minute."},
    };
    // Whether a reporter is one of those the world's reports came from (not a player's character).
    static bool from_world(const std::string& reporter) { return reporter == "Wren" || reporter == "Hollis"; }
};

class RuleViolationDesk {
public:
    // `book` is the keep's, read and changed with the keep's mutex held.
    RuleViolationDesk(std::string player_name, bool gamemaster, ReportBook& book);

    static constexpr std::uint16_t channel = 5;
    static constexpr const char* channel_name = "Rule Violations";
    // What the reporter of a world's report says once a gamemaster took it.
    static constexpr const char* thanks = "Thank you for looking into it!";

    bool gamemaster() const { return m_gamemaster; }
    static bool handles(std::uint8_t opcode) { return opcode == 0x9B || opcode == 0x9C || opcode == 0x9D; }
    std::vector<Bytes> answer(const Bytes& message);
    // Opening the channel: the pending reports; none for a player who is not the gamemaster.
    std::optional<Bytes> open_channel();
    // A report the player filed (talk of type 6).
    void filed(const std::string& text);

private:
    Bytes reports_message() const;

    std::string m_player_name;
    bool m_gamemaster;
    ReportBook& m_book;
};

}  // namespace kemu::testserver
