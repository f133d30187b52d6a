#pragma once
// The console's whole state: its tabs with their bounded histories, the active tab and the unread marks,
// the tabs of private conversations, server channels and rule-violation conversations, the player's own
// private channel with its members and invite field, the channel list, the console options and the ignore
// settings. One lives in ClientApp for the whole run, on the UI thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "client/chat_model/history.hpp"
#include "client/chat_model/ignore.hpp"
#include "client/chat_model/routing.hpp"
#include "client/chat_model/tabs/tab.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace kemu::game {
struct GameState;
}

namespace vandel::chat_model::tabs {

using history::ChatEntry;
using history::ChatHistory;

// A server can open private conversations without end; past this many, new partners talk in Local Chat.
inline constexpr std::size_t kPrivateTabLimit = 64;
// The line Local Chat shows when a conversation finds all 64 private tabs taken.
ChatEntry private_tab_refused(std::string_view partner);
// A warning of the client's own for Local Chat, in the warnings' red (the refused private tab's among them).
ChatEntry client_warning(std::string text);
// The channel id of the non-player characters' tab.
inline constexpr std::uint16_t kNpcChannel = 9;

struct ChannelTab {
    std::string name;
    ChatHistory history;
    std::uint16_t id = 0;
    bool unread = false;
};

struct PrivateTab {
    std::string name;  // the partner
    ChatHistory history;
    std::uint16_t id = 0;
    bool unread = false;
    bool pinned = false;     // ordered right after Local Chat
    bool attention = false;  // marked new until activated
};

struct RvrChatTab {
    std::string name;  // the reporter
    ChatHistory history;
    std::uint16_t id = 0;
    bool unread = false;
    bool locked = false;  // the reporter finished the request; sending here is refused
};

struct RvrReportTab {
    ChatHistory history;
    bool unread = false;
    bool waiting = true;  // no gamemaster answered yet, or the report was closed; sending is refused
    bool closed = false;
};

// One member of the own private channel; an invitation waits `confirmed` false for the server's notice.
struct ChannelMember {
    std::string name;
    kemu::base::SteadyTime noted{};
    bool confirmed = false;
};

struct MembershipNotice {
    enum class Kind : std::uint8_t { Invited, Excluded };
    Kind kind = Kind::Invited;
    std::string name;
    bool operator==(const MembershipNotice&) const = default;
};
// A class-22 server text " ... has been invited." or "... has been excluded." with a name before it.
std::optional<MembershipNotice> parse_membership_notice(std::uint8_t message_class, std::string_view text);

struct ChatPanel {
    ChatPanel();

    kemu::ui::widgets::field::cursor::TextField invite_caret;
    ChatHistory local, server_log, loot;
    std::vector<ChannelTab> channel_tabs;  // opening order
    std::vector<std::pair<std::uint16_t, std::string>> channel_list;
    std::vector<PrivateTab> private_tabs;
    std::vector<RvrChatTab> rvr_chat_tabs;
    std::vector<ChannelMember> members;
    std::string invite_text;
    // Channels joined again quietly after entering the world: the server's confirmation keeps the focus.
    std::vector<std::uint16_t> reopen_pending;
    routing::ConsoleOptions options;
    ignore::IgnoreList ignore;
    std::optional<RvrReportTab> rvr_report;
    std::optional<std::string> selected_report;
    std::uint16_t own_channel_id = 0;
    std::optional<std::string> own_channel_name;  // the own channel exists while this is present
    std::uint64_t report_count = 0;
    std::optional<std::uint16_t> gm_channel;
    std::optional<std::uint16_t> dismissed_gm_channel;
    ChatTab active{0, 0};
    std::uint16_t next_private_id = 0;
    std::uint16_t next_rvr_chat_id = 0;
    bool local_unread = false;
    bool server_log_unread = false;
    bool loot_shown = true;
    bool loot_unread = false;
    bool picker_requested = false;
    bool rule_violations_unread = false;
    bool invite_focused = false;

    std::vector<ChatTab> tab_order() const;
    std::optional<std::string> tab_name(ChatTab tab) const;
    ChatHistory* history_of(ChatTab tab);
    const ChatHistory* history_of(ChatTab tab) const;
    void set_active(ChatTab tab);
    void cycle();
    void cycle_back();
    void scroll_history(ChatTab tab, std::size_t offset, std::uint64_t mark);
    void clear_history(ChatTab tab);
    bool send_locked() const;
    std::vector<std::pair<std::uint16_t, std::string>> picker_rows() const;
    void open_channel_tab(std::uint16_t id, std::string name);
    void close_channel_tab(std::uint16_t id);
    void close_loot_tab();
    void close_rvr_report_tab();
    void close_gm_tab();
    void close_rvr_chat_tab(std::uint16_t id);
    void close_private_tab(std::uint16_t id);
    std::vector<std::uint16_t> reopenable_channels() const;
    void echo_own_private(std::string line);
    std::uint16_t open_rvr_chat_tab(std::string reporter, std::string text);
    void echo_own_rvr_answer(std::string_view reporter, std::string line);
    void open_rvr_report_tab(std::string player, std::string text);
    void echo_own_rvr_continue(std::string line);
    void set_invite_draft(std::string text);
    std::optional<std::string> take_invite_name();
    void note_channel_invite(std::string_view name, kemu::base::SteadyTime now);
    void apply_membership_notice(const std::vector<MembershipNotice>& notices, kemu::base::SteadyTime now);
    void sweep_pending_members(kemu::base::SteadyTime now);
    void note_channel_exclude(std::string_view name);
    void on_leave_world();
    // A line of the client's own into Local Chat, which is marked unread while another tab is active.
    void note_local(ChatEntry entry);

    // Routes one world update's talk and server texts into the tabs (chat_model/tabs/absorb.cpp); the tracked
    // items that dropped, in line order.
    std::vector<std::string> absorb(const kemu::game::GameState& snapshot, kemu::base::SteadyTime now);
    // Whether the ignore settings drop a talk line (speaker, mode) with this VIP list.
    bool drops_talk(std::string_view speaker, std::uint8_t mode, const std::vector<std::string_view>& vips) const;

    PrivateTab* private_tab(std::uint16_t id);
    const PrivateTab* private_tab(std::uint16_t id) const;
    RvrChatTab* rvr_chat_tab(std::uint16_t id);
    const RvrChatTab* rvr_chat_tab(std::uint16_t id) const;
    ChannelTab* channel_tab(std::uint16_t id);

private:
    // Local Chat becomes active when the closed tab was.
    void to_local_if_active(ChatTab closed);
};

}  // namespace vandel::chat_model::tabs
