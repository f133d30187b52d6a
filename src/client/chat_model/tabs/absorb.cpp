// One world update into the console: tabs opened and closed as the server reports them, the channel list,
// the own channel and the gamemaster's report state, membership notices, then every server text and talk
// line into its tab with its colour, through the ignore filter, marking tabs unread. Each step sees the
// effects of the earlier ones.

#include <algorithm>

#include <fmt/format.h>

#include "client/chat_model/names.hpp"
#include "client/chat_model/tabs/tabs.hpp"
#include "game/game_state.hpp"

namespace vandel::chat_model::tabs {

using routing::srgb;
using kemu::graphics::Color;

namespace {

enum class Place : std::uint8_t { Nowhere, Local, ServerLog };

struct Route {
    Place place = Place::Nowhere;
    Color color;
};

Route console_route(std::uint8_t cls, const routing::ConsoleOptions& options) {
    const Color log = srgb(244, 244, 244);
    switch (cls) {
        case 4:
        case 24: return {Place::Local, srgb(95, 180, 255)};
        case 17: return {Place::Local, srgb(254, 101, 0)};
        case 25: return {Place::Local, srgb(228, 100, 100)};
        case 18: return {Place::ServerLog, srgb(228, 100, 100)};
        case 19:
        case 20: return {options.event_messages ? Place::ServerLog : Place::Nowhere, log};
        case 21: return {options.status_messages ? Place::ServerLog : Place::Nowhere, log};
        case 22: return {options.info_messages ? Place::ServerLog : Place::Nowhere, srgb(102, 204, 102)};
        case 1:
        case 23:
        case 26: return {Place::Nowhere, log};
        default: return {Place::ServerLog, log};
    }
}

Color loot_color(std::uint8_t cls) {
    switch (cls) {
        case 1:
        case 4:
        case 17:
        case 24: return routing::classify_message(cls).colour;
        case 18:
        case 25: return srgb(228, 100, 100);
        case 22: return srgb(102, 204, 102);
        default: return srgb(244, 244, 244);
    }
}

void push_tracked(ChatHistory& history, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        history.push(ChatEntry::plain(fmt::format("Tracked drop: {}", name), srgb(204, 198, 182)));
    }
}

}  // namespace

ChatEntry client_warning(std::string text) { return ChatEntry::plain(std::move(text), srgb(245, 94, 94)); }

ChatEntry private_tab_refused(std::string_view partner) {
    return client_warning(
        fmt::format("Too many private conversations are open: close one to talk with {} in a tab of its own.", partner));
}

void ChatPanel::note_local(ChatEntry entry) {
    local.push(std::move(entry));
    if (active.kind != 0) local_unread = true;
}

std::vector<std::string> ChatPanel::absorb(const kemu::game::GameState& snapshot, kemu::base::SteadyTime now) {
    // 1. Channels the server opened.
    for (const auto& channel : snapshot.opened_channels) open_channel_tab(channel.id, channel.name);

    // 2. Private conversations the server opened: an existing tab (same name, exactly) is activated.
    for (const auto& name : snapshot.opened_private_channels) {
        if (const auto it = std::ranges::find(private_tabs, name, &PrivateTab::name); it != private_tabs.end()) {
            set_active({7, it->id});
            continue;
        }
        if (private_tabs.size() >= kPrivateTabLimit) {
            // No tab for it: the console says so where the player reads.
            note_local(private_tab_refused(name));
            continue;
        }
        const std::uint16_t id = next_private_id++;
        private_tabs.push_back({name, {}, id, false, false, false});
        set_active({7, id});
    }

    // 3. The channel list for the picker.
    if (!snapshot.channel_list.empty()) {
        channel_list.clear();
        for (const auto& channel : snapshot.channel_list) channel_list.emplace_back(channel.id, channel.name);
        picker_requested = false;
    }

    // 4. The own private channel.
    if (snapshot.own_private_channel) {
        own_channel_id = snapshot.own_private_channel->id;
        own_channel_name = snapshot.own_private_channel->name;
        open_channel_tab(own_channel_id, *own_channel_name);
    }

    // 5. Channels the server closed.
    for (const auto id : snapshot.closed_channels) close_channel_tab(id);

    // 6. The gamemaster's Rule Violations channel and its report count; a channel the player closed stays
    //    closed while the server still lists it.
    const auto& rv = snapshot.reports->rule_violation_channel;
    const std::uint64_t reports = snapshot.reports->rule_violation_reports.size();
    if (rv.open && !gm_channel) {
        if (dismissed_gm_channel != rv.channel_id) {
            gm_channel = rv.channel_id;
            report_count = reports;
            active = {4, rv.channel_id};
            rule_violations_unread = false;
            invite_focused = false;
        }
    } else if (gm_channel) {
        if (reports > report_count && active != ChatTab{4, *gm_channel}) rule_violations_unread = true;
        report_count = reports;
    }

    // 7. A selected report the server removed.
    if (selected_report && std::ranges::find(snapshot.removed_reports, *selected_report) != snapshot.removed_reports.end()) {
        selected_report.reset();
    }

    // 8. Membership notices of the own channel.
    std::vector<MembershipNotice> notices;
    for (const auto& message : snapshot.text_messages) {
        if (auto notice = parse_membership_notice(message.type, message.text)) notices.push_back(std::move(*notice));
    }
    apply_membership_notice(notices, now);

    // 9. Server texts: loot lines into Loot (with their tracked drops), then each into its console tab.
    std::vector<std::string> tracked_result;
    bool to_local = false, to_server_log = false;
    for (const auto& message : snapshot.text_messages) {
        const bool loot_line = message.text.size() >= 8 && message.text.starts_with("Loot of ");
        const std::string text = routing::one_line(message.text);
        std::vector<std::string> tracked;
        if (loot_line) {
            tracked = routing::tracked_drops_in(message.text, options.tracked_drops);
            loot.push(ChatEntry::plain(text, loot_color(message.type)));
            push_tracked(loot, tracked);
            if (loot_shown && active.kind != 2) loot_unread = true;
            tracked_result.insert(tracked_result.end(), tracked.begin(), tracked.end());
        }
        const Route route = console_route(message.type, options);
        if (route.place == Place::Nowhere) continue;
        ChatHistory& history = route.place == Place::Local ? local : server_log;
        history.push(ChatEntry::plain(text, route.color));
        push_tracked(history, tracked);
        (route.place == Place::Local ? to_local : to_server_log) = true;
    }
    if (to_local && active.kind != 0) local_unread = true;

    // 10. Talk lines.
    std::vector<std::string_view> vips;
    for (const auto& vip : snapshot.social->vip) vips.push_back(vip.name);
    const bool rv_open = rv.open;
    const auto to_local_chat = [&](ChatEntry entry, bool own) {
        local.push(std::move(entry));
        if (active.kind != 0 && !own) local_unread = true;
    };
    for (const auto& line : snapshot.talk_lines) {
        const std::uint8_t mode = line.speak_type;
        // a. Modes 6 to 9 are never filtered.
        if ((mode < 6 || mode > 9) && drops_talk(line.speaker, mode, vips)) continue;
        // b. The player's own line marks nothing unread.
        const bool own = !ignore.own_name.empty() && names_equal(ignore.own_name, line.speaker);
        // c. The entry.
        ChatEntry entry = ChatEntry::talk(routing::talk_color(mode),
                                          routing::format_talk_with_level(line.speaker, line.level, line.text,
                                                                          options.show_levels),
                                          line.speaker, mode);
        // d. By mode.
        if (mode == 4 || mode == 11) {
            auto it = std::ranges::find(private_tabs, line.speaker, &PrivateTab::name);
            if (it == private_tabs.end()) {
                if (private_tabs.size() >= kPrivateTabLimit) {
                    // The line shows in Local Chat, after a note that no tab could be opened for it.
                    to_local_chat(private_tab_refused(line.speaker), own);
                    to_local_chat(std::move(entry), own);
                    continue;
                }
                PrivateTab tab{line.speaker, {}, next_private_id++, false, !own, !own};
                it = own ? private_tabs.insert(private_tabs.end(), std::move(tab))
                         : private_tabs.insert(private_tabs.begin(), std::move(tab));
            }
            it->history.push(std::move(entry));
            if (active != ChatTab{7, it->id} && !own) it->unread = true;
        } else if (mode == 7) {
            if (!rvr_report) rvr_report = RvrReportTab{};
            rvr_report->waiting = false;
            rvr_report->closed = false;
            rvr_report->history.push(std::move(entry));
            if (active.kind != 3 && !own) rvr_report->unread = true;
        } else if (mode == 8) {
            auto it = std::ranges::find(rvr_chat_tabs, line.speaker, &RvrChatTab::name);
            if (it == rvr_chat_tabs.end()) {
                it = rvr_chat_tabs.insert(rvr_chat_tabs.end(), RvrChatTab{line.speaker, {}, next_rvr_chat_id++, false, false});
            }
            it->history.push(std::move(entry));
            if (active != ChatTab{5, it->id} && !own) it->unread = true;
        } else if (mode == 9) {
            server_log.push(ChatEntry::talk(srgb(245, 94, 94),
                                            line.speaker.empty() ? line.text : fmt::format("{}: {}", line.speaker, line.text),
                                            line.speaker, 9));
            to_server_log = true;
        } else if (mode == 6 && line.channel && rv_open && *line.channel == rv.channel_id) {
            continue;  // the Rule Violations tab keeps no history
        } else if (line.channel) {
            // e. Channel routing; talk for channel 9 opens the NPCs' tab by itself.
            const std::uint16_t id = *line.channel;
            if (id == kNpcChannel && !channel_tab(kNpcChannel)) channel_tabs.push_back({"NPCs", {}, kNpcChannel, false});
            ChannelTab* tab = channel_tab(id);
            if (!tab) {
                to_local_chat(std::move(entry), own);
                continue;
            }
            const bool npcs = tab->name == "NPCs";
            if (npcs) entry.color = mode == 12 ? srgb(95, 247, 247) : srgb(159, 157, 253);
            tab->history.push(std::move(entry));
            if (npcs && mode == 12) {
                set_active({6, id});
            } else if (active != ChatTab{6, id} && !own) {
                tab->unread = true;
            }
        } else {
            to_local_chat(std::move(entry), own);
        }
    }
    if (to_server_log && active.kind != 1) server_log_unread = true;

    // 11. Reporters who finished their request.
    for (const auto& name : snapshot.cancelled_reports) {
        const auto it = std::ranges::find(rvr_chat_tabs, name, &RvrChatTab::name);
        if (it == rvr_chat_tabs.end()) continue;
        it->history.push(ChatEntry::plain(fmt::format("{} has finished the request.", name), srgb(245, 94, 94)));
        it->locked = true;
        if (active != ChatTab{5, it->id}) it->unread = true;
    }

    // 12. The own report was closed.
    if (snapshot.report_locked && rvr_report) {
        rvr_report->history.push(ChatEntry::plain("Your request has been closed.", srgb(245, 94, 94)));
        rvr_report->waiting = true;
        rvr_report->closed = true;
        if (active.kind != 3) rvr_report->unread = true;
    }

    return tracked_result;
}

}  // namespace vandel::chat_model::tabs
