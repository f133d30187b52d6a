#pragma once
// A cyclopedia answer. The game state only stores and moves it. Until the cyclopedia's own reader
// exists, the answer is kept as the JSON text the server sent, for that reader to take over.

#include <optional>
#include <string>
#include <string_view>

namespace kemu::game::cyclopedia {

struct CyclopediaMsg {
    std::string raw_text;  // the answer's JSON, unread
    bool operator==(const CyclopediaMsg&) const = default;
};

// The longest answer text taken; a longer one is rejected.
inline constexpr std::size_t max_text_bytes = 60000;

// The answer carried by the text of an extended message with sub-opcode 54, or nothing for a text it
// rejects. For now it only rejects texts over `max_text_bytes`; the JSON itself is not read yet.
// Network thread.
std::optional<CyclopediaMsg> parse(std::string_view text);

}  // namespace kemu::game::cyclopedia
