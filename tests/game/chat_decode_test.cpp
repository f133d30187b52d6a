// Chat messages: talk by speak type, channels, rule-violation reports, text messages and quests.

#include <gtest/gtest.h>

#include "support/frame.hpp"

namespace kemu::game {
namespace {

using testing::Bytes;
using testing::DecodeCase;
using testing::Wire;

// A talk message up to its speak type; the extra field and the text follow.
Wire talk(std::uint8_t speak_type, std::string_view speaker = "Ann") {
    // The u32 after the opcode has no counterpart in the expected talk line, so the decoder must
    // read it and drop it. The u16 42 does come back, as the fixed 42 in line(), so the two
    // numbers have to change together.
    return std::move(Wire().u8(0xAA).u32(0xDEADBEEF).str(speaker).u16(42).u8(speak_type));
}

// The position has to equal the one the map speech cases write to the wire, (100, 200, 7), and the
// speaker is the default one of talk().
ambient::Talk map_speech(std::uint8_t speak_type, std::string text = "hi") {
    return {"Ann", std::move(text), {100, 200, 7}, speak_type};
}

// A channel of nullopt stands for a talk whose speak type carries none. That differs from channel
// 0, which would be a value read from the message.
TalkLine line(std::uint8_t speak_type, std::optional<std::uint16_t> channel = std::nullopt, std::string text = "hi",
              std::string speaker = "Ann") {
    return {std::move(speaker), std::move(text), channel, 42, speak_type};
}

// Ann is put second on purpose of the lookup: a decoder that renewed the first report instead of
// searching by name would change Bob's entry and fail the case.
void open_report_channel(GameState& s) {
    s.reports.edit().rule_violation_channel = {true, 9};
    s.reports.edit().rule_violation_reports = {{"Bob", "old"}, {"Ann", "first"}};
}

// Each case holds a name, the message bytes, the change expected in the state and, where needed, a
// function that prepares the state beforehand. The speak type decides which extra field stands
// before the text: a position, a u16 channel or nothing. A wrong choice shifts the start of the
// text, so these cases check the layout as well as the effect.
std::vector<DecodeCase> talk_cases() {
    std::vector<DecodeCase> cases;
    // The position goes only into the map speech. The console line is expected without a position
    // and without a channel.
    for (std::uint8_t type : {1, 2, 3}) {
        cases.push_back({"speak type " + std::to_string(type) + " is map speech and a console line",
                         talk(type).position(100, 200, 7).str("hi"), [type](GameState& s) {
                             s.ambient_events.emplace_back(map_speech(type));
                             s.talk_lines.push_back(line(type));
                         }});
    }
    // The bytes have the same layout as for types 1 to 3, but nothing may be added to talk_lines.
    for (std::uint8_t type : {16, 17}) {
        cases.push_back({"speak type " + std::to_string(type) + " is map speech only",
                         talk(type).position(100, 200, 7).str("hi"),
                         [type](GameState& s) { s.ambient_events.emplace_back(map_speech(type)); }});
    }
    // Type 6 is in this list with no report channel prepared, so here it behaves like plain
    // channel talk and creates no report.
    for (std::uint8_t type : {5, 6, 10, 12, 13}) {
        cases.push_back({"speak type " + std::to_string(type) + " carries its channel",
                         talk(type).u16(4).str("hi"), [type](GameState& s) { s.talk_lines.push_back(line(type, 4)); }});
    }
    // The position must still be read although nothing keeps it; otherwise its first bytes would
    // be taken for the length of the text.
    cases.push_back({"speak type 8 reads a position and shows no map speech", talk(8).position(1, 2, 3).str("hi"),
                     [](GameState& s) { s.talk_lines.push_back(line(8)); }});
    // The text follows the speak type directly. 255 is the largest value the byte can hold, so the
    // decoder needs an answer for values outside the other groups too.
    for (std::uint8_t type : {0, 4, 7, 255}) {
        cases.push_back({"speak type " + std::to_string(type) + " has no extra field", talk(type).str("hi"),
                         [type](GameState& s) { s.talk_lines.push_back(line(type)); }});
    }
    // Ann's report sits at index 1 and keeps that place; only its message turns from "first" into
    // "again". The talk line is added as well, so a report does not replace the console output.
    cases.push_back({"a report on the open channel renews the reporter's report", talk(6).u16(9).str("again"),
                     [](GameState& s) {
                         s.reports.edit().rule_violation_reports[1].message = "again";
                         s.talk_lines.push_back(line(6, 9, "again"));
                     },
                     open_report_channel});
    // Cid matches no entry, so the report goes to the end as the third one, behind Bob and Ann.
    cases.push_back({"a report of a new reporter is added", talk(6, "Cid").u16(9).str("help"),
                     [](GameState& s) {
                         s.reports.edit().rule_violation_reports.push_back({"Cid", "help"});
                         s.talk_lines.push_back(line(6, 9, "help", "Cid"));
                     },
                     open_report_channel});
    // The open report channel is 9 and this talk names 4. Both the speak type and the channel
    // number have to match before a report is touched; the next case keeps the channel and varies
    // the type.
    cases.push_back({"channel talk on another channel leaves the reports", talk(6).u16(4).str("x"),
                     [](GameState& s) { s.talk_lines.push_back(line(6, 4, "x")); }, open_report_channel});
    cases.push_back({"other speak types on the report channel leave the reports", talk(5).u16(9).str("x"),
                     [](GameState& s) { s.talk_lines.push_back(line(5, 9, "x")); }, open_report_channel});
    return cases;
}

// Several starting states hold data that a wrong decoder would leave or lose. The removed report
// starts with two entries for Ann around Bob's, and both must go. The cancelled report records
// only the name and leaves Ann's entry in place. An empty quest log must end as a present, empty
// vector, which differs from a log that was not received.
std::vector<DecodeCase> channel_cases() {
    return {
        {"channel list is appended to", Wire().u8(0xAB).u8(2).u16(4).str("Trade").u16(5).str("Help"),
         [](GameState& s) { s.channel_list = {{1, "Old"}, {4, "Trade"}, {5, "Help"}}; },
         [](GameState& s) { s.channel_list = {{1, "Old"}}; }},
        {"opened channel", Wire().u8(0xAC).u16(4).str("Trade"), [](GameState& s) { s.opened_channels.push_back({4, "Trade"}); }},
        {"opened private channel", Wire().u8(0xAD).str("Bob"), [](GameState& s) { s.opened_private_channels.push_back("Bob"); }},
        {"rule-violation channel replaces the reports",
         Wire().u8(0xAE).u16(9).u16(2).u32(7).str("Ann").str("help").str("Bob").str("stuck"),
         [](GameState& s) {
             s.reports.edit().rule_violation_channel = {true, 9};
             // The message gives a total of 7 and lists two reports, so 7 - 2 = 5 are still
             // pending.
             s.pending_reports = 5;
             s.reports.edit().rule_violation_reports = {{"Ann", "help"}, {"Bob", "stuck"}};
         },
         [](GameState& s) { s.reports.edit().rule_violation_reports = {{"Old", "x"}}; }},
        {"more reports than the total leave none pending",
         Wire().u8(0xAE).u16(9).u16(5).u32(2).str("a").str("").str("b").str("").str("c").str("").str("d").str("").str("e").str(""),
         [](GameState& s) {
             s.reports.edit().rule_violation_channel = {true, 9};
             // The total is 2 but five reports follow. An unsigned 2 - 5 would wrap to a huge
             // number, so the result stops at 0 while all five reports are kept. The state starts
             // with 3 pending, which shows that the zero is really written.
             s.pending_reports = 0;
             s.reports.edit().rule_violation_reports = {{"a", ""}, {"b", ""}, {"c", ""}, {"d", ""}, {"e", ""}};
         },
         [](GameState& s) { s.pending_reports = 3; }},
        {"removed report", Wire().u8(0xAF).str("Ann"),
         [](GameState& s) { s.reports.edit().rule_violation_reports = {{"Bob", "b"}}; s.removed_reports.push_back("Ann"); },
         [](GameState& s) { s.reports.edit().rule_violation_reports = {{"Ann", "a"}, {"Bob", "b"}, {"Ann", "c"}}; }},
        {"cancelled report leaves the reports", Wire().u8(0xB0).str("Ann"),
         [](GameState& s) { s.cancelled_reports.push_back("Ann"); },
         [](GameState& s) { s.reports.edit().rule_violation_reports = {{"Ann", "a"}}; }},
        {"report lock", Wire().u8(0xB1), [](GameState& s) { s.report_locked = true; }},
        {"own private channel replaces the earlier one", Wire().u8(0xB2).u16(11).str("Mine"),
         [](GameState& s) { s.own_private_channel = ChannelEntry{11, "Mine"}; },
         [](GameState& s) { s.own_private_channel = ChannelEntry{10, "Old"}; }},
        {"closed channel", Wire().u8(0xB3).u16(4), [](GameState& s) { s.closed_channels.push_back(4); }},
        {"text message", Wire().u8(0xB4).u8(19).str("Saved."), [](GameState& s) { s.text_messages.push_back({19, "Saved."}); }},
        {"quest log", Wire().u8(0xF0).u16(2).u16(1).str("Rats").u8(1).u16(2).str("Bats").u8(0),
         [](GameState& s) { s.quest_log = std::vector<QuestEntry>{{1, "Rats", true}, {2, "Bats", false}}; }},
        {"empty quest log is present", Wire().u8(0xF0).u16(0),
         [](GameState& s) { s.quest_log = std::vector<QuestEntry>{}; }},
        {"quest line", Wire().u8(0xF1).u16(3).u8(2).str("Find").str("the rat").str("Kill").str("it"),
         [](GameState& s) { s.quest_line = QuestLine{3, {{"Find", "the rat"}, {"Kill", "it"}}}; }},
    };
}

TEST(ChatMessages, TalkGoesToTheMapAndTheConsoleByItsSpeakType) {
    testing::expect_decodes(talk_cases());
}

TEST(ChatMessages, ChannelReportAndQuestMessagesDecodeIntoTheState) {
    testing::expect_decodes(channel_cases());
}

// Only the channel list appends entry by entry, so only it may keep part of a failed message.
TEST(ChatMessages, CutShortFailAsTruncatedAtTheirOffset) {
    testing::expect_cut_short_fails(talk_cases());
    testing::expect_cut_short_fails(channel_cases(), [](const DecodeCase& c) { return c.message.at(0) == 0xAB; });
}

TEST(ChatMessages, ChannelListEntriesBeforeAFailingOneStay) {
    GameState state;
    // The count promises three entries, but the bytes end after the id of the second. The first
    // entry is complete, and it is the one that must survive.
    const Bytes cut = Wire().u8(0xAB).u8(3).u16(4).str("Trade").u16(5);
    const auto run = testing::run_frame(cut, state);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(state.channel_list, (std::vector<ChannelEntry>{{4, "Trade"}}));
}

// Counts the bytes cannot back fail at once: the report channel by its size check, before reading a
// report; the quest log at its first missing entry, with no room reserved for the count.
TEST(ChatMessages, CountsTheMessageCannotHoldFailFastAndChangeNothing) {
    struct Case {
        std::string name;
        Bytes message;
    };
    // The first case is one byte short of the smallest possible size. "Ann" and "help" take 5 and
    // 6 bytes with their two-byte lengths, 11 in all, while three reports need at least 3 * 4 = 12
    // bytes even when every string is empty.
    const Case cases[] = {
        {"three reports in eleven bytes", Wire().u8(0xAE).u16(9).u16(3).u32(3).str("Ann").str("help")},
        {"65535 reports and nothing behind them", Wire().u8(0xAE).u16(9).u16(65535).u32(65535)},
        {"65535 quests and nothing behind them", Wire().u8(0xF0).u16(65535)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        // An old report is present so that a decoder which clears the list before checking the
        // count is caught.
        state.reports.edit().rule_violation_reports = {{"Old", "x"}};
        const GameState before = state;
        // A good message goes first, which makes the failing one start at an offset other than
        // zero.
        const auto run = testing::run_frame(testing::cat(testing::follower(), c.message), state);
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(run.failure->protocol, protocol::ProtocolError::truncated());
        // The offset is that of the failing message's start within the frame, not that of the byte
        // where reading stopped.
        EXPECT_EQ(run.failure->offset, testing::follower().size());
        GameState expected = before;
        // The message before the failure stays applied, so its effect belongs to the expected
        // state.
        testing::follower_effect(expected);
        EXPECT_TRUE(state == expected) << testing::differing_fields(state, expected);
    }
}

TEST(ChatMessages, TwoChannelListsInOneFrameReachOneSnapshotTogether) {
    GameState state;
    const Bytes frame = testing::cat(Wire().u8(0xAB).u8(1).u16(4).str("Trade"), Wire().u8(0xAB).u8(1).u16(5).str("Help"));
    ASSERT_FALSE(testing::run_frame(frame, state).failure);
    // Taking the snapshot also empties the list in the live state, which the second call shows.
    // The order of these two checks therefore matters.
    EXPECT_EQ(state.take_snapshot().channel_list, (std::vector<ChannelEntry>{{4, "Trade"}, {5, "Help"}}));
    EXPECT_TRUE(state.take_snapshot().channel_list.empty());
}

}  // namespace
}  // namespace kemu::game
