// One world update into the console: server texts by class into their tab and colour, loot lines with their
// tracked drops, talk by mode into Local Chat, private, report, channel and Server Log tabs, the ignore
// filter, unread marks, and the tabs the server opens and closes.

#include <gtest/gtest.h>

#include "client/chat_model/tabs/tabs.hpp"
#include "game/game_state.hpp"

namespace vandel::chat_model::tabs {
namespace {

using kemu::game::GameState;
using kemu::game::TalkLine;
using kemu::game::TextMessage;
using routing::srgb;

const kemu::base::SteadyTime t0{};

GameState texts(std::initializer_list<TextMessage> messages) {
    GameState s;
    s.text_messages = messages;
    return s;
}

GameState talk(std::initializer_list<TalkLine> lines) {
    GameState s;
    s.talk_lines = lines;
    return s;
}

TEST(Absorb, ServerTextsGoToTheirTabInTheirColour) {
    struct Case {
        std::uint8_t cls;
        int tab;  // 0 Local Chat, 1 Server Log, -1 nowhere
        kemu::graphics::Color color;
    };
    const auto log = srgb(244, 244, 244);
    const Case cases[] = {{4, 0, srgb(95, 180, 255)},   {24, 0, srgb(95, 180, 255)}, {17, 0, srgb(254, 101, 0)},
                          {25, 0, srgb(228, 100, 100)}, {18, 1, srgb(228, 100, 100)}, {19, 1, log},
                          {20, 1, log},                 {21, 1, log},                 {22, 1, srgb(102, 204, 102)},
                          {1, -1, log},                 {23, -1, log},                {26, -1, log},
                          {0, 1, log},                  {12, 1, log},                 {27, 1, log}};
    for (const Case& c : cases) {
        ChatPanel p;
        p.set_active({2, 0});  // neither Local Chat nor Server Log: both can be marked unread
        p.absorb(texts({{c.cls, "line\r\none\rtwo\nthree"}}), t0);
        const ChatHistory* h = c.tab == 0 ? &p.local : c.tab == 1 ? &p.server_log : nullptr;
        EXPECT_EQ(p.local.entries.size(), c.tab == 0 ? 1u : 0u) << int(c.cls);
        EXPECT_EQ(p.server_log.entries.size(), c.tab == 1 ? 1u : 0u) << int(c.cls);
        EXPECT_EQ(p.local_unread, c.tab == 0) << int(c.cls);
        EXPECT_EQ(p.server_log_unread, c.tab == 1) << int(c.cls);
        if (!h) continue;
        EXPECT_EQ(h->entries[0].text, "line one two three");
        EXPECT_EQ(h->entries[0].color, c.color) << int(c.cls);
        EXPECT_FALSE(h->entries[0].speaker);
    }

    // The console options keep event, status and info texts out of Server Log.
    ChatPanel quiet;
    quiet.options.event_messages = quiet.options.status_messages = quiet.options.info_messages = false;
    quiet.own_channel_name = "mine";
    quiet.absorb(texts({{19, "a"}, {20, "b"}, {21, "c"}, {22, "Bob has been invited."}}), t0);
    EXPECT_TRUE(quiet.server_log.entries.empty());
    ASSERT_EQ(quiet.members.size(), 1u);  // still read as a membership notice
    EXPECT_TRUE(quiet.members[0].confirmed);
}

TEST(Absorb, LootLinesGoToLootWithTheirTrackedDrops) {
    ChatPanel p;
    p.options.tracked_drops = {"Paw", "gold coin", "Meat"};
    const auto found = p.absorb(texts({{18, "Loot of a rat: 2 paws, 3 gold coins."}, {1, "Loot of a bat: meat"}}), t0);
    EXPECT_EQ(found, (std::vector<std::string>{"Paw", "gold coin", "Meat"}));
    ASSERT_EQ(p.loot.entries.size(), 5u);
    EXPECT_EQ(p.loot.entries[0].color, srgb(228, 100, 100));
    EXPECT_EQ(p.loot.entries[1].text, "Tracked drop: Paw");
    EXPECT_EQ(p.loot.entries[1].color, srgb(204, 198, 182));
    EXPECT_EQ(p.loot.entries[3].color, srgb(255, 255, 0));
    // Class 18 shows in Server Log as well, again with its drops; class 1 only in Loot.
    ASSERT_EQ(p.server_log.entries.size(), 3u);
    EXPECT_EQ(p.server_log.entries[2].text, "Tracked drop: gold coin");
    EXPECT_TRUE(p.loot_unread);

    EXPECT_EQ(routing::bare_item_name(" 12 gold coins "), "gold coins");
    EXPECT_EQ(routing::bare_item_name("a paw"), "paw");
    EXPECT_EQ(routing::bare_item_name("an apple"), "apple");
    EXPECT_EQ(routing::bare_item_name("the 2 swords"), "2 swords");
    EXPECT_EQ(routing::bare_item_name("1234"), "1234");
    EXPECT_EQ(routing::bare_item_name("A paw"), "A paw");
    EXPECT_TRUE(routing::tracked_drops_in("Loot of a rat nothing", {"paw"}).empty());
    EXPECT_EQ(routing::tracked_drops_in("Loot of a rat: 2 knives, a berry, 3 boxes, 2 torches, a leaf, 2 wolves, 4 Tomatoes..  ",
                                        {"knife", "berry", "box", "torch", "leaf", "boxes", "wolf", "tomato", "bone"}),
              (std::vector<std::string>{"knife", "berry", "box", "torch", "leaf", "boxes", "wolf", "tomato"}));
}

TEST(Absorb, TalkRoutesByMode) {
    ChatPanel p;
    p.ignore.own_name = "Me";
    p.absorb(talk({{"Ann", "hi", {}, 8, 1},
                   {"Bob", "psst", {}, 0, 4},
                   {"bob", "psst again", {}, 0, 4},
                   {"Me", "to Cid", {}, 0, 4},
                   {"Rep", "help me", {}, 0, 8},
                   {"", "server wide", {}, 0, 9},
                   {"Gm", "answer", {}, 0, 7}}),
             t0);
    ASSERT_EQ(p.local.entries.size(), 1u);
    EXPECT_EQ(p.local.entries[0].text, "Ann [8]: hi");
    EXPECT_EQ(p.local.entries[0].speaker, "Ann");
    EXPECT_EQ(p.local.entries[0].mode, 1);
    EXPECT_TRUE(p.local_unread == false);  // Local Chat is the active tab
    // Names differing in case make two pinned tabs, inserted first; the own line an unpinned one at the end.
    ASSERT_EQ(p.private_tabs.size(), 3u);
    EXPECT_EQ(p.private_tabs[0].name, "bob");
    EXPECT_EQ(p.private_tabs[1].name, "Bob");
    EXPECT_TRUE(p.private_tabs[1].pinned && p.private_tabs[1].attention && p.private_tabs[1].unread);
    EXPECT_EQ(p.private_tabs[2].name, "Me");
    EXPECT_FALSE(p.private_tabs[2].pinned || p.private_tabs[2].unread);
    EXPECT_EQ(p.private_tabs[1].history.entries[0].color, srgb(95, 247, 247));
    ASSERT_EQ(p.rvr_chat_tabs.size(), 1u);
    EXPECT_TRUE(p.rvr_chat_tabs[0].unread);
    ASSERT_EQ(p.server_log.entries.size(), 1u);
    EXPECT_EQ(p.server_log.entries[0].text, "server wide");
    EXPECT_TRUE(p.server_log_unread);
    ASSERT_TRUE(p.rvr_report);
    EXPECT_FALSE(p.rvr_report->waiting);
    EXPECT_EQ(p.active, (ChatTab{0, 0}));

    // Lines from 64 partners fill the private tabs; a further partner talks in Local Chat, after a note that
    // says why; a conversation the server opens past them is noted the same way, never lost without a word.
    ChatPanel flood;
    for (int i = 0; i < 70; ++i) flood.absorb(talk({{"P" + std::to_string(i), "x", {}, 0, 4}}), t0);
    EXPECT_EQ(flood.private_tabs.size(), kPrivateTabLimit);
    ASSERT_EQ(flood.local.entries.size(), 12u);
    const std::string note = "Too many private conversations are open: close one to talk with P64 in a tab of its own.";
    EXPECT_EQ(flood.local.entries[0].text, note);
    EXPECT_EQ(flood.local.entries[0].color, srgb(245, 94, 94));
    EXPECT_EQ(flood.local.entries[1].speaker, "P64");
    GameState opened;
    opened.opened_private_channels = {"Zed"};
    flood.absorb(opened, t0);
    EXPECT_EQ(flood.private_tabs.size(), kPrivateTabLimit);
    EXPECT_EQ(flood.local.entries.back().text,
              "Too many private conversations are open: close one to talk with Zed in a tab of its own.");
}

TEST(Absorb, ChannelTalkTheNpcTabAndTheIgnoreFilter) {
    ChatPanel p;
    p.ignore = ignore::IgnoreList::loaded("use_ignore=1\nignore=Troll\n", "Me");
    GameState s = talk({{"Marla", "Welcome", 9, 0, 12},
                        {"Troll", "spam", {}, 0, 1},
                        {"Troll", "gm says", {}, 0, 6},
                        {"Ann", "in trade", 5, 0, 5},
                        {"Ann", "nowhere", 77, 0, 5}});
    s.opened_channels = {{5, "Trade"}};
    p.absorb(s, t0);
    ASSERT_EQ(p.channel_tabs.size(), 2u);
    EXPECT_EQ(p.channel_tabs[1].name, "NPCs");
    EXPECT_EQ(p.channel_tabs[1].history.entries[0].color, srgb(95, 247, 247));
    // The NPC's reply took the focus from Trade, which the server had just opened; Trade's line marks it.
    EXPECT_EQ(p.active, (ChatTab{6, 9}));
    EXPECT_TRUE(p.channel_tabs[0].unread);
    ASSERT_EQ(p.local.entries.size(), 2u);  // mode 6 is never filtered; channel 77 has no tab
    EXPECT_EQ(p.local.entries[0].text, "Troll: gm says");
    EXPECT_EQ(p.local.entries[1].text, "Ann: nowhere");

    GameState closing;
    closing.closed_channels = {9};
    p.absorb(closing, t0);
    EXPECT_EQ(p.active, (ChatTab{0, 0}));
}

TEST(Absorb, RuleViolationsChannelOpensOnceUnlessDismissed) {
    ChatPanel p;
    GameState s;
    s.reports.edit().rule_violation_channel = {true, 30};
    s.reports.edit().rule_violation_reports = {{"Rep", "a"}};
    s.talk_lines = {{"Rep", "in gm channel", 30, 0, 6}};
    p.absorb(s, t0);
    EXPECT_EQ(p.gm_channel, 30);
    EXPECT_EQ(p.active, (ChatTab{4, 30}));
    EXPECT_TRUE(p.local.entries.empty());  // dropped: the tab keeps no history
    p.set_active({0, 0});
    s.reports.edit().rule_violation_reports.push_back({"Two", "b"});
    p.absorb(s, t0);
    EXPECT_TRUE(p.rule_violations_unread);
    p.close_gm_tab();
    p.absorb(s, t0);
    EXPECT_FALSE(p.gm_channel);
    EXPECT_TRUE(p.local.entries.empty());
    s.reports.edit().rule_violation_channel = {true, 31};
    p.absorb(s, t0);
    EXPECT_EQ(p.gm_channel, 31);
}

TEST(Absorb, FinishedRequestsAndTheClosedOwnReport) {
    ChatPanel p;
    p.open_rvr_chat_tab("Rep", "");
    p.open_rvr_report_tab("Me", "x");
    p.rvr_report->waiting = false;
    p.set_active({0, 0});
    GameState s;
    s.cancelled_reports = {"Rep", "Nobody"};
    s.report_locked = true;
    p.absorb(s, t0);
    EXPECT_TRUE(p.rvr_chat_tabs[0].locked);
    EXPECT_EQ(p.rvr_chat_tabs[0].history.entries.back().text, "Rep has finished the request.");
    EXPECT_TRUE(p.rvr_report->waiting && p.rvr_report->closed && p.rvr_report->unread);
    EXPECT_EQ(p.rvr_report->history.entries.back().text, "Your request has been closed.");
}

TEST(Routing, TalkTextsAndColours) {
    EXPECT_EQ(routing::format_talk_with_level("Ann", 0, "hi", true), "Ann: hi");
    EXPECT_EQ(routing::format_talk_with_level("Ann", 8, "hi", true), "Ann [8]: hi");
    EXPECT_EQ(routing::format_talk_with_level("Ann", 8, "hi", false), "Ann: hi");
    EXPECT_EQ(routing::format_talk_with_level("", 8, "hi", true), "hi");
    EXPECT_EQ(routing::talk_color(12), srgb(246, 167, 49));
    EXPECT_EQ(routing::talk_color(0), srgb(95, 180, 255));
    EXPECT_EQ(routing::talk_color(18), srgb(95, 180, 255));
    EXPECT_EQ(routing::talk_color(16), srgb(254, 101, 0));
}

}  // namespace
}  // namespace vandel::chat_model::tabs
