// The console's tabs: bounded histories, the display order, activation and cycling, channel tabs opened
// loudly or quietly, closing tabs, and the own channel's members kept in step with invitations and notices.

#include <gtest/gtest.h>

#include <chrono>

#include "client/chat_model/tabs/tabs.hpp"

namespace vandel::chat_model::tabs {
namespace {

using namespace std::chrono_literals;

// The colour is arbitrary: the tests that use this look at texts and counts.
ChatEntry entry(std::string text) { return ChatEntry::plain(std::move(text), routing::srgb(1, 2, 3)); }

TEST(ChatHistory, KeepsTheNewest200AndCountsEveryPush) {
    ChatHistory h;
    for (int i = 0; i < 201; ++i) h.push(entry(std::to_string(i)));
    // The size stops at 200 while the push count goes on, so the count still shows that a line
    // arrived once the history is full.
    EXPECT_EQ(h.entries.size(), 200u);
    EXPECT_EQ(h.pushed, 201u);
    EXPECT_EQ(h.entries.front().text, "1");
    EXPECT_EQ(h.entries.back().text, "200");
}

TEST(ChatPanelTabs, OrderPutsPinnedPrivatesFirstAndTheRestByKind) {
    ChatPanel p;
    // A ChatTab is a kind and an id. Kind 0 is Local Chat, 1 Server Log, 2 Loot, 3 the own report,
    // 4 the rule violations channel, 5 a reporter's conversation, 6 a channel and 7 a private
    // conversation. Kinds with a single fixed tab use id 0.
    EXPECT_EQ(p.tab_order(), (std::vector<ChatTab>{{0, 0}, {1, 0}, {2, 0}}));
    p.private_tabs.push_back({"Unpinned", {}, 1, false, false, false});
    p.private_tabs.push_back({"Pinned", {}, 2, false, true, true});
    p.channel_tabs.push_back({"Trade", {}, 5, false});
    p.channel_tabs.push_back({"Help", {}, 7, false});
    p.rvr_chat_tabs.push_back({"Reporter", {}, 0, false, false});
    p.rvr_report = RvrReportTab{};
    p.gm_channel = 3;
    p.loot_shown = false;
    // The pinned private tab comes right after Local Chat and the unpinned one last, although it
    // was added first. Loot is hidden and so missing.
    EXPECT_EQ(p.tab_order(), (std::vector<ChatTab>{{0, 0}, {7, 2}, {1, 0}, {3, 0}, {4, 3}, {5, 0}, {6, 5}, {6, 7}, {7, 1}}));
    EXPECT_EQ(p.tab_name({5, 0}), "Reporter'...");
    // A tab that is not there has no name: Loot is hidden, and the kind 4 tab has id 3, not 9.
    EXPECT_EQ(p.tab_name({2, 0}), std::nullopt);
    EXPECT_EQ(p.tab_name({4, 9}), std::nullopt);

    // Activating the pinned tab clears its attention, never its pin; cycling wraps both ways.
    p.set_active({7, 2});
    EXPECT_FALSE(p.private_tabs[1].attention);
    EXPECT_TRUE(p.private_tabs[1].pinned);
    p.cycle_back();
    EXPECT_EQ(p.active, (ChatTab{0, 0}));
    p.cycle_back();
    EXPECT_EQ(p.active, (ChatTab{7, 1}));
    p.cycle();
    EXPECT_EQ(p.active, (ChatTab{0, 0}));
}

TEST(ChatPanelTabs, ActivatingStoresEvenAMissingTabAndCyclesFromTheStart) {
    ChatPanel p;
    p.loot_shown = false;
    p.loot_unread = true;
    // Activation does not ask whether the tab is shown: hidden Loot becomes active and loses its
    // unread mark.
    p.set_active({2, 0});
    EXPECT_EQ(p.active, (ChatTab{2, 0}));
    EXPECT_FALSE(p.loot_unread);
    p.cycle();  // a tab missing from the order counts as the first
    EXPECT_EQ(p.active, (ChatTab{1, 0}));
}

TEST(ChatPanelTabs, OpeningAChannelTakesTheFocusUnlessItIsReopenedQuietly) {
    struct Case {
        bool exists, pending;
        ChatTab active_after;
    };
    // Only a tab that already exists and is awaited in the pending list opens without taking the
    // focus. A pending id with no tab still takes it.
    for (const Case c : {Case{false, false, {6, 5}}, Case{false, true, {6, 5}}, Case{true, false, {6, 5}},
                         Case{true, true, {0, 0}}}) {
        ChatPanel p;
        if (c.exists) p.channel_tabs.push_back({"Trade", {}, 5, true});
        // The neighbours 8 and 9 show that opening channel 5 strikes out its own id alone and
        // keeps the order of the rest.
        if (c.pending) p.reopen_pending = {8, 5, 9};
        p.open_channel_tab(5, "Renamed");
        EXPECT_EQ(p.active, c.active_after) << c.exists << c.pending;
        ASSERT_EQ(p.channel_tabs.size(), 1u);
        // Opening a channel that has a tab keeps the old name; the new one is ignored.
        EXPECT_EQ(p.channel_tabs[0].name, c.exists ? "Trade" : "Renamed");
        if (c.pending) {
            EXPECT_EQ(p.reopen_pending, (std::vector<std::uint16_t>{8, 9}));
        }
    }
}

TEST(ChatPanelTabs, ClosingTheOwnChannelEndsItAndLocalChatTakesOver) {
    ChatPanel p;
    p.own_channel_id = 12;
    p.own_channel_name = "Aldric's channel";
    p.open_channel_tab(12, "Aldric's channel");
    p.open_channel_tab(3, "Trade");
    p.note_channel_invite("bob", kemu::base::SteadyTime{});
    p.set_invite_draft("ann");
    p.set_active({6, 12});
    // The own channel, 12, is left out of the channels to reopen.
    EXPECT_EQ(p.reopenable_channels(), (std::vector<std::uint16_t>{3}));
    p.close_channel_tab(12);
    EXPECT_FALSE(p.own_channel_name);
    EXPECT_TRUE(p.members.empty());
    EXPECT_TRUE(p.invite_text.empty());
    EXPECT_FALSE(p.invite_focused);
    // Trade is still open, but the focus falls back to Local Chat, not to a neighbouring tab.
    EXPECT_EQ(p.active, (ChatTab{0, 0}));
    EXPECT_EQ(p.picker_rows().back(), (std::pair<std::uint16_t, std::string>{65534, "Loot"}));
}

TEST(ChatPanelTabs, SendingLocksInAWaitingReportAndAFinishedConversation) {
    ChatPanel p;
    p.open_rvr_report_tab("Aldric", "a bot at the door");
    ASSERT_TRUE(p.rvr_report);
    EXPECT_EQ(p.rvr_report->history.entries.size(), 2u);
    EXPECT_EQ(p.rvr_report->history.entries[1].text, "Aldric: a bot at the door");
    // The lock is that of the active tab. Opening the report made it active, and it takes no lines
    // while it waits for an answer.
    EXPECT_TRUE(p.send_locked());
    p.rvr_report->waiting = false;
    EXPECT_FALSE(p.send_locked());
    const auto id = p.open_rvr_chat_tab("Bob", "help");
    // A second request from the same reporter finds the open conversation by name and returns its
    // id, so no second tab appears.
    EXPECT_EQ(p.open_rvr_chat_tab("Bob", "again"), id);
    EXPECT_EQ(p.rvr_chat_tabs.size(), 1u);
    EXPECT_FALSE(p.send_locked());
    p.rvr_chat_tabs[0].locked = true;
    EXPECT_TRUE(p.send_locked());
}

TEST(ChatPanelMembers, InvitationsWaitThreeSecondsForTheirNotice) {
    const kemu::base::SteadyTime t0{};
    ChatPanel p;
    p.note_channel_invite("bob", t0);  // no own channel yet: nothing
    EXPECT_TRUE(p.members.empty());
    p.own_channel_name = "mine";
    p.note_channel_invite(" bob ", t0);
    // Names are trimmed and compared without case, so " bob " and "BOB" are one member; with carl
    // that makes two.
    p.note_channel_invite("BOB", t0);
    p.note_channel_invite("carl", t0);
    ASSERT_EQ(p.members.size(), 2u);
    const auto notice = parse_membership_notice(22, "Bob has been invited.");
    ASSERT_TRUE(notice);
    // Bob's notice confirms the waiting invitation. Dora was not invited from here, so her notice
    // adds her as a confirmed member, the third.
    p.apply_membership_notice({*notice, {MembershipNotice::Kind::Invited, "Dora"}}, t0 + 1s);
    p.sweep_pending_members(t0 + 2999ms);
    EXPECT_EQ(p.members.size(), 3u);
    // At exactly three seconds the wait is over: carl had no notice and goes, while bob and Dora
    // stay.
    p.sweep_pending_members(t0 + 3s);
    ASSERT_EQ(p.members.size(), 2u);
    EXPECT_EQ(p.members[0].name, "bob");
    EXPECT_EQ(p.members[1].name, "Dora");
    // An exclusion matches without case too: "dora" removes "Dora".
    p.apply_membership_notice({*parse_membership_notice(22, "dora has been excluded.")}, t0);
    EXPECT_EQ(p.members.size(), 1u);

    // A notice needs a name before the phrase and text class 22; class 21 with the same words is
    // not one.
    EXPECT_FALSE(parse_membership_notice(22, " has been invited."));
    EXPECT_FALSE(parse_membership_notice(21, "Bob has been invited."));
    EXPECT_EQ(parse_membership_notice(22, "x has been excluded.")->kind, MembershipNotice::Kind::Excluded);
}

TEST(ChatPanelTabs, LeavingTheWorldResetsEverything) {
    ChatPanel p;
    p.local.push(entry("x"));
    p.loot_shown = false;
    p.channel_tabs.push_back({"Trade", {}, 5, false});
    p.set_active({6, 5});
    p.on_leave_world();
    EXPECT_TRUE(p.local.entries.empty());
    EXPECT_TRUE(p.loot_shown);
    EXPECT_TRUE(p.channel_tabs.empty());
    // The active tab must be reset along with the lists, or it would still point at the channel
    // tab just removed.
    EXPECT_EQ(p.active, (ChatTab{0, 0}));
}

}  // namespace
}  // namespace vandel::chat_model::tabs
