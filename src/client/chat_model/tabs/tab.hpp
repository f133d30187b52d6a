#pragma once
// A console tab's identity: its kind and, for the kinds that have several tabs, the channel or conversation id.

#include <cstdint>

namespace vandel::chat_model::tabs {

struct ChatTab {
    // 0 Local Chat, 1 Server Log, 2 Loot, 3 own rule-violation report, 4 Rule Violations channel,
    // 5 rule-violation chat, 6 server channel, 7 private conversation.
    std::uint16_t kind = 0;
    std::uint16_t id = 0;
    // Kinds 0 to 3 are single tabs: their id carries nothing.
    friend bool operator==(const ChatTab& a, const ChatTab& b) {
        return a.kind == b.kind && (a.kind < 4 || a.id == b.id);
    }
};

// The kind of the laid-out console lines when there are none.
inline constexpr std::uint16_t no_tab_kind = 0xFFFF;

}  // namespace vandel::chat_model::tabs
