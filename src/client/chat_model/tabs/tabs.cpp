/*
 * Keeps the console's tabs: which are open, which is active, what is unread, and who belongs to
 * the player's own channel. A ChatTab value (kind and id) names a tab, and tab_name and history_of
 * look it up on each call, so a stale value yields nothing instead of failing. absorb in
 * absorb.cpp feeds server updates in, and set_active switches tabs and clears the unread mark. The
 * closing methods remove the tab first and then fall back to Local Chat if it was the active one.
 */
#include "client/chat_model/tabs/tabs.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "base/text.hpp"
#include "client/chat_model/names.hpp"

namespace vandel::chat_model::tabs {

using routing::srgb;

namespace {

constexpr std::string_view kInvited = " has been invited.";
constexpr std::string_view kExcluded = " has been excluded.";

// The pointer goes into the vector, so adding or erasing a tab there can invalidate it; keep the
// id, not the pointer, across such changes.
template <class Tab>
Tab* find_id(std::vector<Tab>& tabs, std::uint16_t id) {
    const auto it = std::ranges::find(tabs, id, &Tab::id);
    return it == tabs.end() ? nullptr : &*it;
}

template <class Tab>
const Tab* find_id(const std::vector<Tab>& tabs, std::uint16_t id) {
    const auto it = std::ranges::find(tabs, id, &Tab::id);
    return it == tabs.end() ? nullptr : &*it;
}

std::string said(std::string_view name, std::string_view text) {
    return name.empty() ? std::string(text) : fmt::format("{}: {}", name, text);
}

}  // namespace

std::optional<MembershipNotice> parse_membership_notice(std::uint8_t message_class, std::string_view text) {
    if (message_class != 22) return std::nullopt;
    // "Bob has been invited." has 21 characters and the suffix 18, so the name is the first 3. The
    // strict size test rejects a text that is only the suffix, which would give an empty name.
    if (text.size() > kInvited.size() && text.ends_with(kInvited)) {
        return MembershipNotice{MembershipNotice::Kind::Invited, std::string(text.substr(0, text.size() - kInvited.size()))};
    }
    if (text.size() > kExcluded.size() && text.ends_with(kExcluded)) {
        return MembershipNotice{MembershipNotice::Kind::Excluded,
                                std::string(text.substr(0, text.size() - kExcluded.size()))};
    }
    return std::nullopt;
}

ChatPanel::ChatPanel() {
    invite_caret.caret = 0;
    invite_caret.max_chars = 32;
}

// Local Chat and Server Log are added unconditionally, so the list is never empty and the modulo
// in cycle and cycle_back cannot divide by zero. Pinned private tabs follow Local Chat; the others
// come last.
std::vector<ChatTab> ChatPanel::tab_order() const {
    std::vector<ChatTab> order{{0, 0}};
    for (const auto& tab : private_tabs) {
        if (tab.pinned) order.push_back({7, tab.id});
    }
    order.push_back({1, 0});
    if (loot_shown) order.push_back({2, 0});
    if (rvr_report) order.push_back({3, 0});
    if (gm_channel) order.push_back({4, *gm_channel});
    for (const auto& tab : rvr_chat_tabs) order.push_back({5, tab.id});
    for (const auto& tab : channel_tabs) order.push_back({6, tab.id});
    for (const auto& tab : private_tabs) {
        if (!tab.pinned) order.push_back({7, tab.id});
    }
    return order;
}

std::optional<std::string> ChatPanel::tab_name(ChatTab tab) const {
    switch (tab.kind) {
        case 0: return "Local Chat";
        case 1: return "Server Log";
        case 2: return loot_shown ? std::optional<std::string>("Loot") : std::nullopt;
        case 3: return rvr_report ? std::optional<std::string>("Report Rule...") : std::nullopt;
        case 4: return gm_channel == tab.id ? std::optional<std::string>("Rule Violations") : std::nullopt;
        case 5: {
            const auto* t = rvr_chat_tab(tab.id);
            return t ? std::optional<std::string>(fmt::format("{}'...", t->name)) : std::nullopt;
        }
        case 6: {
            const auto* t = find_id(channel_tabs, tab.id);
            return t ? std::optional<std::string>(t->name) : std::nullopt;
        }
        case 7: {
            const auto* t = private_tab(tab.id);
            return t ? std::optional<std::string>(t->name) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

const ChatHistory* ChatPanel::history_of(ChatTab tab) const {
    switch (tab.kind) {
        case 0: return &local;
        case 1: return &server_log;
        case 2: return loot_shown ? &loot : nullptr;
        case 3: return rvr_report ? &rvr_report->history : nullptr;
        case 5: {
            const auto* t = rvr_chat_tab(tab.id);
            return t ? &t->history : nullptr;
        }
        case 6: {
            const auto* t = find_id(channel_tabs, tab.id);
            return t ? &t->history : nullptr;
        }
        case 7: {
            const auto* t = private_tab(tab.id);
            return t ? &t->history : nullptr;
        }
        // Kind 4 ends here: the Rule Violations tab has no history, so callers must accept null
        // for an open tab too.
        default: return nullptr;
    }
}

ChatHistory* ChatPanel::history_of(ChatTab tab) {
    return const_cast<ChatHistory*>(std::as_const(*this).history_of(tab));
}

PrivateTab* ChatPanel::private_tab(std::uint16_t id) { return find_id(private_tabs, id); }
const PrivateTab* ChatPanel::private_tab(std::uint16_t id) const { return find_id(private_tabs, id); }
RvrChatTab* ChatPanel::rvr_chat_tab(std::uint16_t id) { return find_id(rvr_chat_tabs, id); }
const RvrChatTab* ChatPanel::rvr_chat_tab(std::uint16_t id) const { return find_id(rvr_chat_tabs, id); }
ChannelTab* ChatPanel::channel_tab(std::uint16_t id) { return find_id(channel_tabs, id); }

void ChatPanel::set_active(ChatTab tab) {
    // 1. Stored even when no such tab exists.
    active = tab;
    // An activation takes the focus from the invite field, so set_invite_draft has to come after
    // it, not before.
    invite_focused = false;
    // 2. The view follows the newest line again.
    if (auto* h = history_of(tab)) {
        h->scroll = 0;
        h->scroll_mark = 0;
    }
    // 3. Its unread mark goes; a private tab's attention with it (never its pin).
    switch (tab.kind) {
        case 0: local_unread = false; break;
        case 1: server_log_unread = false; break;
        case 2: loot_unread = false; break;
        case 3:
            if (rvr_report) rvr_report->unread = false;
            break;
        case 4: rule_violations_unread = false; break;
        case 5:
            if (auto* t = rvr_chat_tab(tab.id)) t->unread = false;
            break;
        case 6:
            if (auto* t = channel_tab(tab.id)) t->unread = false;
            break;
        case 7:
            if (auto* t = private_tab(tab.id)) {
                t->unread = false;
                t->attention = false;
            }
            break;
        default: break;
    }
}

void ChatPanel::cycle() {
    const auto order = tab_order();
    const auto it = std::ranges::find(order, active);
    const std::size_t p = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
    set_active(order[(p + 1) % order.size()]);
}

void ChatPanel::cycle_back() {
    const auto order = tab_order();
    const auto it = std::ranges::find(order, active);
    const std::size_t p = it == order.end() ? 0 : static_cast<std::size_t>(it - order.begin());
    // order.size() is added before 1 is taken off because p is unsigned: from p = 0 of 4 tabs, (0
    // + 4 - 1) % 4 = 3 selects the last tab.
    set_active(order[(p + order.size() - 1) % order.size()]);
}

void ChatPanel::scroll_history(ChatTab tab, std::size_t offset, std::uint64_t mark) {
    if (auto* h = history_of(tab)) {
        h->scroll = offset;
        // The mark is capped at the history's pushed count: with pushed at 10, a mark of 15 is
        // stored as 10. The offset is stored as given.
        h->scroll_mark = std::min(h->pushed, mark);
    }
}

void ChatPanel::clear_history(ChatTab tab) {
    if (auto* h = history_of(tab)) *h = {};
}

bool ChatPanel::send_locked() const {
    if (active.kind == 3) return rvr_report && rvr_report->waiting;
    if (active.kind == 5) {
        const auto* t = rvr_chat_tab(active.id);
        return t && t->locked;
    }
    return false;
}

std::vector<std::pair<std::uint16_t, std::string>> ChatPanel::picker_rows() const {
    auto rows = channel_list;
    rows.emplace_back(65534, "Loot");
    return rows;
}

void ChatPanel::open_channel_tab(std::uint16_t id, std::string name) {
    bool quiet = false;
    // A pending id is used up by the first opening. It keeps an existing tab from being activated;
    // a tab that has to be created is activated either way. Swapping with the last element makes
    // the removal cheap but does not keep the order.
    if (const auto it = std::ranges::find(reopen_pending, id); it != reopen_pending.end()) {
        std::iter_swap(it, reopen_pending.end() - 1);
        reopen_pending.pop_back();
        quiet = true;
    }
    if (channel_tab(id)) {
        if (!quiet) set_active({6, id});
        return;
    }
    channel_tabs.push_back({std::move(name), {}, id, false});
    set_active({6, id});
}

void ChatPanel::to_local_if_active(ChatTab closed) {
    if (active == closed) set_active({0, 0});
}

void ChatPanel::close_channel_tab(std::uint16_t id) {
    std::erase_if(channel_tabs, [&](const ChannelTab& t) { return t.id == id; });
    // own_channel_name marks whether there is an own channel; own_channel_id keeps its old value
    // after the reset, so it means something only while the name is set. Members and the invite
    // draft belong to that channel and go with it.
    if (own_channel_name && own_channel_id == id) {
        own_channel_name.reset();
        members.clear();
        invite_text.clear();
        invite_caret.caret = 0;
        invite_caret.anchor.reset();
        invite_focused = false;
    }
    to_local_if_active({6, id});
}

void ChatPanel::close_loot_tab() {
    const bool was_active = active.kind == 2;
    // The loot history itself is kept, and absorb goes on adding to it while the tab is hidden.
    loot_shown = false;
    loot_unread = false;
    if (was_active) set_active({0, 0});
}

void ChatPanel::close_rvr_report_tab() {
    const bool was_active = active.kind == 3;
    rvr_report.reset();
    if (was_active) set_active({0, 0});
}

void ChatPanel::close_gm_tab() {
    if (!gm_channel) return;
    const ChatTab closed{4, *gm_channel};
    // absorb compares this id with the channel the server lists and does not reopen the tab while
    // they match.
    dismissed_gm_channel = gm_channel;
    gm_channel.reset();
    selected_report.reset();
    report_count = 0;
    rule_violations_unread = false;
    to_local_if_active(closed);
}

void ChatPanel::close_rvr_chat_tab(std::uint16_t id) {
    std::erase_if(rvr_chat_tabs, [&](const RvrChatTab& t) { return t.id == id; });
    to_local_if_active({5, id});
}

void ChatPanel::close_private_tab(std::uint16_t id) {
    std::erase_if(private_tabs, [&](const PrivateTab& t) { return t.id == id; });
    to_local_if_active({7, id});
}

std::vector<std::uint16_t> ChatPanel::reopenable_channels() const {
    std::vector<std::uint16_t> ids;
    for (const auto& tab : channel_tabs) {
        // Ids 0 to 99 qualify; 100 and above and the own channel are left out.
        if (tab.id > 99 || (own_channel_name && tab.id == own_channel_id)) continue;
        ids.push_back(tab.id);
    }
    return ids;
}

void ChatPanel::echo_own_private(std::string line) {
    if (active.kind != 7) return;
    if (auto* t = private_tab(active.id)) t->history.push(ChatEntry::plain(std::move(line), srgb(159, 157, 253)));
}

std::uint16_t ChatPanel::open_rvr_chat_tab(std::string reporter, std::string text) {
    // An existing conversation is only activated; text is not added to it again.
    if (const auto it = std::ranges::find(rvr_chat_tabs, reporter, &RvrChatTab::name); it != rvr_chat_tabs.end()) {
        set_active({5, it->id});
        return it->id;
    }
    const std::uint16_t id = next_rvr_chat_id++;
    RvrChatTab tab{std::move(reporter), {}, id, false, false};
    if (!text.empty()) tab.history.push(ChatEntry::plain(said(tab.name, text), srgb(255, 255, 0)));
    rvr_chat_tabs.push_back(std::move(tab));
    set_active({5, id});
    return id;
}

void ChatPanel::echo_own_rvr_answer(std::string_view reporter, std::string line) {
    if (const auto it = std::ranges::find(rvr_chat_tabs, reporter, &RvrChatTab::name); it != rvr_chat_tabs.end()) {
        it->history.push(ChatEntry::plain(std::move(line), srgb(254, 101, 0)));
    }
}

void ChatPanel::open_rvr_report_tab(std::string player, std::string text) {
    // While a report tab exists it is only activated, and player and text are dropped.
    if (!rvr_report) {
        RvrReportTab tab;
        tab.history.push(ChatEntry::plain("Please wait patiently for a gamemaster to reply.", srgb(245, 94, 94)));
        tab.history.push(ChatEntry::plain(said(player, text), srgb(255, 255, 0)));
        rvr_report = std::move(tab);
    }
    set_active({3, 0});
}

void ChatPanel::echo_own_rvr_continue(std::string line) {
    if (rvr_report) rvr_report->history.push(ChatEntry::plain(std::move(line), srgb(255, 255, 0)));
}

void ChatPanel::set_invite_draft(std::string text) {
    invite_text = std::move(text);
    invite_caret.anchor.reset();
    invite_caret.caret = invite_text.size();
    invite_focused = true;
}

std::optional<std::string> ChatPanel::take_invite_name() {
    const std::string_view name = kemu::base::trim(invite_text);
    if (name.empty()) return std::nullopt;
    // name is a view into invite_text, so it is copied before the field is cleared. A blank draft
    // has already returned above and stays as typed.
    std::string out(name);
    invite_text.clear();
    invite_caret.caret = 0;
    invite_caret.anchor.reset();
    return out;
}

// Adds the invited player as unconfirmed. apply_membership_notice confirms the entry when the
// server's notice arrives; otherwise sweep_pending_members drops it. Inviting a listed member
// again changes nothing, not even the noted time.
void ChatPanel::note_channel_invite(std::string_view name, kemu::base::SteadyTime now) {
    const std::string_view trimmed = kemu::base::trim(name);
    if (trimmed.empty() || !own_channel_name) return;
    if (std::ranges::any_of(members, [&](const ChannelMember& m) { return names_equal(m.name, trimmed); })) return;
    members.push_back({std::string(trimmed), now, false});
}

void ChatPanel::apply_membership_notice(const std::vector<MembershipNotice>& notices, kemu::base::SteadyTime now) {
    for (const auto& notice : notices) {
        const auto same = [&](const ChannelMember& m) { return names_equal(m.name, notice.name); };
        // Notices apply in order, so an invitation followed by an exclusion of the same name
        // leaves no entry. Exclusions work without an own channel; invitations are ignored then.
        if (notice.kind == MembershipNotice::Kind::Excluded) {
            std::erase_if(members, same);
            continue;
        }
        if (!own_channel_name) continue;
        if (const auto it = std::ranges::find_if(members, same); it != members.end()) {
            it->confirmed = true;
        } else {
            members.push_back({notice.name, now, true});
        }
    }
}

void ChatPanel::sweep_pending_members(kemu::base::SteadyTime now) {
    std::erase_if(members, [&](const ChannelMember& m) {
        // A noted time later than now counts as age 0, and the cast drops fractions: 2999 ms is 2
        // s and stays, 3000 ms is 3 s and goes.
        const auto age = now > m.noted ? std::chrono::duration_cast<std::chrono::seconds>(now - m.noted)
                                       : std::chrono::seconds{0};
        return !m.confirmed && age.count() >= 3;
    });
}

void ChatPanel::note_channel_exclude(std::string_view name) {
    const std::string_view trimmed = kemu::base::trim(name);
    std::erase_if(members, [&](const ChannelMember& m) { return names_equal(m.name, trimmed); });
}

// Everything goes, including options and the ignore settings, so those have to be supplied again
// before the next absorb. The constructor restores the 32-character limit of the invite field.
void ChatPanel::on_leave_world() { *this = ChatPanel{}; }

bool ChatPanel::drops_talk(std::string_view speaker, std::uint8_t mode, const std::vector<std::string_view>& vips) const {
    return ignore.drops(speaker, mode, vips);
}

}  // namespace vandel::chat_model::tabs
