// The input line and its sent-line history, and the reading of a finished line into one talk command.

#include <gtest/gtest.h>

#include "client/chat_model/input.hpp"

namespace vandel::chat_model::input {
namespace {

using kemu::platform::Key;

// Setting the buffer also opens the line, which a submit needs: a closed line submits nothing.
ChatInput typed(std::string text) {
    ChatInput in;
    in.set_buffer(std::move(text));
    return in;
}

TEST(ChatInput, SubmitKeepsTheLineUntrimmedDedupesAndCapsTheHistory) {
    ChatInput in = typed("  hi  ");
    // A submit hands back the text as typed, outer spaces included, then closes and empties the
    // line.
    EXPECT_EQ(in.submit(), "  hi  ");
    EXPECT_FALSE(in.open);
    EXPECT_TRUE(in.text.empty());
    EXPECT_EQ(in.submit(), std::nullopt);  // closed
    in.set_buffer("   ");
    // A line of nothing but spaces is refused, and the refusal leaves it open with its text in
    // place.
    EXPECT_EQ(in.submit(), std::nullopt);
    EXPECT_TRUE(in.open);
    EXPECT_EQ(in.text, "   ");

    // The first "  hi  " repeats the newest sent line and is not stored again. The second "A" is
    // stored, since "B" came between: a line is compared with the newest entry, not with the whole
    // history.
    for (const char* line : {"  hi  ", "A", "B", "A"}) {
        in.set_buffer(line);
        in.submit();
    }
    EXPECT_EQ(in.sent, (std::vector<std::string>{"  hi  ", "A", "B", "A"}));
    in.set_buffer("A");
    in.submit();
    EXPECT_EQ(in.sent.size(), 4u);

    // Four entries and 501 new ones make 505, so the oldest five go: the four from above and "0".
    // That leaves "1" in front.
    for (int i = 0; i < 501; ++i) {
        in.set_buffer(std::to_string(i));
        in.submit();
    }
    EXPECT_EQ(in.sent.size(), 500u);
    EXPECT_EQ(in.sent.front(), "1");
}

TEST(ChatInput, RecallStepsBackToTheOldestAndForwardToWhatWasTyped) {
    ChatInput in;
    in.sent = {"one", "two", "three"};
    in.set_buffer("draft");
    // The two extra steps at the end stay on the oldest line instead of wrapping round.
    const std::vector<std::string> older{"three", "two", "one", "one", "one"};
    for (const auto& expected : older) {
        in.recall_older();
        EXPECT_EQ(in.text, expected);
        EXPECT_EQ(in.caret.caret, in.text.size());
    }
    // From "one" two steps reach "three", the newest. The third goes past it, which brings back
    // the stashed draft and ends the stepping.
    in.recall_newer();
    in.recall_newer();
    EXPECT_EQ(in.text, "three");
    in.recall_newer();
    EXPECT_EQ(in.text, "draft");
    EXPECT_TRUE(in.stash.empty());
    EXPECT_FALSE(in.recall);
    in.recall_newer();  // nothing to step: the caret only goes to the end
    EXPECT_EQ(in.text, "draft");

    // Typing while stepping ends the stepping but keeps the stash.
    in.recall_older();
    EXPECT_TRUE(in.type_char(U'!'));
    EXPECT_FALSE(in.recall);
    EXPECT_EQ(in.stash, "draft");
    // With the stepping over, this step starts afresh: it stashes the edited "three!" in place of
    // "draft" and shows the newest line again.
    in.recall_older();
    EXPECT_EQ(in.stash, "three!");
    EXPECT_EQ(in.text, "three");

    // A closed line takes no keys.
    ChatInput closed;
    EXPECT_EQ(closed.handle_key(Key::Backspace, {}).kind, kemu::ui::widgets::field::cursor::KeyOutcome::NotHandled);
}

TEST(ChatInput, TheLineStopsAt255Characters) {
    ChatInput in = typed(std::string(254, 'x'));
    EXPECT_TRUE(in.type_char(U'y'));
    // The 256th character is refused and the return value says so; the text stays as it was.
    EXPECT_FALSE(in.type_char(U'z'));
    EXPECT_EQ(in.text.size(), 255u);
}

TEST(ChatInput, HistoryRecordLoadsBeforeLinesSentThisRunAndSavesOneLineEach) {
    ChatInput in;
    in.set_buffer("early");
    in.submit();
    // The record arrives after "early" was sent, yet its lines are older and go in front. Rows
    // that are blank or hold only white space are skipped.
    in.load_sent_history("a\n\r\n  \nb");
    EXPECT_EQ(in.sent, (std::vector<std::string>{"a", "b", "early"}));
    in.set_buffer("two\nlines");
    in.submit();
    // Any other control character is a space too (a tab, U+0085).
    in.set_buffer("tab\tand\xC2\x85next");
    in.submit();
    // A sent line must fill exactly one row of the record. Had the line break in "two\nlines" been
    // kept, it would load again as two entries.
    EXPECT_EQ(in.encode_sent_history(), "a\nb\nearly\ntwo lines\ntab and next\n");
    ChatInput again;
    again.load_sent_history(in.encode_sent_history());
    EXPECT_EQ(again.sent, (std::vector<std::string>{"a", "b", "early", "two lines", "tab and next"}));

    std::string big;
    for (int i = 0; i < 600; ++i) big += std::to_string(i) + "\n";
    ChatInput capped;
    // Loading keeps the newest 500 of the 600 rows, 100 to 599.
    capped.load_sent_history(big);
    EXPECT_EQ(capped.sent.size(), 500u);
    EXPECT_EQ(capped.sent.front(), "100");
}

TEST(ParseChatLine, PrefixChainsAndPrivateForms) {
    using P = TalkPrefix;
    struct Case {
        const char* line;
        ParsedLine parsed;
    };
    // The expected values are the text, the partner's name, the starred form with one space after
    // it, and the talk prefix. The @ form fills in the name but leaves the third empty. In a chain
    // the last prefix wins, but "#w #y hi" stops at the whisper and keeps "#y hi" as text. A name
    // runs up to a star that has a space or the line's end after it, hence "a*b".
    const Case cases[] = {
        {"#y hello", {"hello", {}, {}, P::Yell}},
        {"#Y hello", {"hello", {}, {}, P::Yell}},
        {"#yhello", {"#yhello", {}, {}, {}}},
        {"#y ", {"", {}, {}, P::Yell}},
        {"#y #w hi", {"hi", {}, {}, P::Whisper}},
        {"#w #y hi", {"#y hi", {}, {}, P::Whisper}},
        {"#y #w #s #c #b x", {"x", {}, {}, P::Broadcast}},
        {"*Bob* hi there ", {"hi there", "Bob", "*Bob* ", {}}},
        {"@Bob@ hi", {"hi", "Bob", {}, {}}},
        {"*Bob*", {"", "Bob", "*Bob* ", {}}},
        {"*a*b* hi", {"hi", "a*b", "*a*b* ", {}}},
        {"*Bob@ hi", {"*Bob@ hi", {}, {}, {}}},
        {"** hi", {"** hi", {}, {}, {}}},
        {" *Bob* hi", {"*Bob* hi", {}, {}, {}}},
        {"*Old Bob * hi", {"hi", "Old Bob ", "*Old Bob * ", {}}},
        {"#w *Bob* hi", {"hi", "Bob", "*Bob* ", P::Whisper}},
        {"plain  ", {"plain  ", {}, {}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_chat_line(c.line), c.parsed) << c.line;
}

TEST(ResolveOutgoing, PrefixTargetAndSayMode) {
    using namespace outgoing;
    const SendTarget none = target::None{}, channel = target::Channel{7}, partner = target::Private{"Bob"},
                     report = target::Report{};
    struct Case {
        const char* line;
        SendTarget target;
        std::uint8_t say_mode;
        std::optional<Outgoing> out;
    };
    // A prefix or a named partner in the line goes before the tab's target. The say mode counts
    // only for a plain line with no target, where 0, 1 and 2 become talk modes 2, 1 and 3. "#c"
    // takes the channel's id, or 0 without a target, but in a private tab the line goes to that
    // tab. A line with no text left sends nothing.
    const Case cases[] = {
        {"#y hello", none, 1, Talk{"hello", 3}},
        {"#w hello", channel, 1, Talk{"hello", 2}},
        {"#s hello", none, 0, Talk{"hello", 1}},
        {"#b hello", none, 1, Talk{"hello", 9}},
        {"#y ", none, 1, std::nullopt},
        {"*Bob*", none, 1, std::nullopt},
        {"#w *Ann* hi", channel, 1, Private{"Ann", "hi"}},
        {"#c hello", none, 1, ChannelTalk{"hello", 0, 10}},
        {"#c hello", channel, 1, ChannelTalk{"hello", 7, 10}},
        {"#c hello", partner, 1, ToActiveTab{"hello"}},
        {"hello ", none, 0, Talk{"hello ", 2}},
        {"hello", none, 1, Talk{"hello", 1}},
        {"hello", none, 2, Talk{"hello", 3}},
        {"hello", channel, 2, ToActiveTab{"hello"}},
        {"hello", report, 1, ToActiveTab{"hello"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolve_outgoing(parse_chat_line(c.line), c.target, c.say_mode), c.out) << c.line;
    }
}

// Shift is fine with a letter or Minus but not with Digit1, and ctrl rules out even Space.
TEST(ChatKeys, WhichKeysTypeText) {
    EXPECT_TRUE(types_text(Key::A, {}));
    EXPECT_TRUE(types_text(Key::A, {.shift = true}));
    EXPECT_TRUE(types_text(Key::Digit1, {}));
    EXPECT_FALSE(types_text(Key::Digit1, {.shift = true}));
    EXPECT_TRUE(types_text(Key::Space, {}));
    EXPECT_TRUE(types_text(Key::Minus, {.shift = true}));
    EXPECT_FALSE(types_text(Key::Space, {.ctrl = true}));
    EXPECT_FALSE(types_text(Key::F1, {}));
    EXPECT_FALSE(types_text(Key::Left, {}));
}

}  // namespace
}  // namespace vandel::chat_model::input
