#pragma once
// What the chat messages leave in the game state for the console, channels, reports and quest windows.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kemu::game {

// One received talk message for the console.
struct TalkLine {
    std::string speaker;
    std::string text;
    std::optional<std::uint16_t> channel;  // present only for channel speak types
    std::uint16_t level = 0;               // the speaker's level
    std::uint8_t speak_type = 0;
    bool operator==(const TalkLine&) const = default;
};

struct RuleViolationReport {
    std::string name;     // the reporting player
    std::string message;  // the latest text of the report
    bool operator==(const RuleViolationReport&) const = default;
};

struct RuleViolationChannel {
    bool open = false;
    std::uint16_t channel_id = 0;
    bool operator==(const RuleViolationChannel&) const = default;
};

struct QuestLine {
    std::uint16_t quest_id = 0;
    std::vector<std::pair<std::string, std::string>> missions;  // (name, description)
    bool operator==(const QuestLine&) const = default;
};

struct QuestEntry {
    std::uint16_t quest_id = 0;
    std::string name;
    bool completed = false;
    bool operator==(const QuestEntry&) const = default;
};

}  // namespace kemu::game
