// Overlay texts over the game view: how long each stays, three shown with the rest waiting in a bounded
// queue, and the text helpers the overlay drawer and the console lines share.

#include <gtest/gtest.h>

#include <chrono>

#include "client/app/emerging/emerging.hpp"
#include "client/chat_model/tabs/text_runs.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using app::emerging::EmergingCascade;
using chat_model::routing::overlay_duration_ms;

TEST(OverlayDuration, FiftyMillisecondsACharacterAndAtLeastThreeSeconds) {
    EXPECT_EQ(overlay_duration_ms(""), 3000u);
    EXPECT_EQ(overlay_duration_ms(std::string(60, 'a')), 3000u);
    EXPECT_EQ(overlay_duration_ms(std::string(61, 'a')), 3050u);
    EXPECT_EQ(overlay_duration_ms(std::string(61, 'a') + "\xC3\xA9"), 3100u);  // characters, not bytes
}

TEST(EmergingCascade, ShowsThreeQueuesTheRestAndMovesThemUpAsTimeRunsOut) {
    const kemu::base::SteadyTime t0{};
    const chat_model::routing::Placement red = chat_model::routing::classify_message(18);
    EmergingCascade cascade;
    for (const char* text : {"one", "two", "three", "four"}) cascade.push(text, red, t0);
    ASSERT_EQ(cascade.visible.size(), 3u);
    ASSERT_EQ(cascade.queue.size(), 1u);
    cascade.expire(t0 + 2999ms);
    EXPECT_EQ(cascade.visible.size(), 3u);
    cascade.expire(t0 + 3000ms);  // elapsed equal to the duration removes it
    ASSERT_EQ(cascade.visible.size(), 1u);
    EXPECT_EQ(cascade.visible[0].text, "four");
    EXPECT_EQ(cascade.visible[0].start, t0 + 3000ms);
    EXPECT_EQ(cascade.visible[0].duration_ms, 3000u);
    EXPECT_TRUE(cascade.queue.empty());

    // A flood keeps the newest 32 waiting.
    EmergingCascade flood;
    for (int i = 0; i < 3 + 40; ++i) flood.push(std::to_string(i), red, t0);
    EXPECT_EQ(flood.queue.size(), 32u);
    EXPECT_EQ(flood.queue.front().first, "11");
}

TEST(TextRuns, NormalisedWordsSplitAtUnicodeWhiteSpaceOnly) {
    struct Case {
        const char* text;
        const char* normalised;
    };
    for (const Case c : {
             // Ideographic space, line separator, medium mathematical space, next line.
             Case{"a\u3000b\u2028c\u205Fd\u0085e", "a b c d e"},
             // Characters whose bytes start like a space's are not spaces: an em dash (E2 80 94) beside the
             // en space (E2 80 82), a no-break-space look-alike lead (C2 A9, the copyright sign).
             Case{"a\u2014b\u2002c \u00A9", "a\u2014b c \u00A9"},
             // A stray lead byte keeps its byte and the space after it still splits.
             Case{"x\xE2 y\xC2", "x\xE2 y\xC2"},
             Case{"\u00A0\u1680\u2000\u200A\u2029\u202F", ""},
         }) {
        EXPECT_EQ(chat_model::tabs::wrap_normalized(c.text), c.normalised) << c.text;
    }
}

TEST(TextRuns, NormalisedWordsRowRangesAndRuns) {
    using chat_model::tabs::ByteRange;
    EXPECT_EQ(chat_model::tabs::wrap_normalized("  a \t b\n\nc\xC2\xA0" "d  "), "a b c d");
    EXPECT_EQ(chat_model::tabs::wrap_normalized(" \n "), "");

    // Rows "abc" and "de" joined as "abc de": a range ending at the first row's end gives the next nothing.
    const std::vector<std::string> rows{"abc", "de"};
    EXPECT_EQ(chat_model::tabs::span_per_row(rows, {1, 3}, 0),
              (std::vector<std::optional<ByteRange>>{ByteRange{1, 3}, std::nullopt}));
    EXPECT_EQ(chat_model::tabs::span_per_row(rows, {2, 6}, 0),
              (std::vector<std::optional<ByteRange>>{ByteRange{2, 3}, ByteRange{0, 2}}));

    const auto width = [](std::string_view s) { return static_cast<float>(s.size()) * 10.0f; };
    using Run = chat_model::tabs::TextRun;
    const std::string text = "Loot: gold";
    EXPECT_EQ(chat_model::tabs::text_runs(width, text, ByteRange{0, text.size()}), (std::vector<Run>{{text, 0, true}}));
    EXPECT_EQ(chat_model::tabs::text_runs(width, text, ByteRange{6, 8}),
              (std::vector<Run>{{"Loot: ", 0, false}, {"go", 60, true}, {"ld", 80, false}}));
    for (const auto& bad : {ByteRange{4, 4}, ByteRange{5, 3}, ByteRange{2, 11}}) {
        EXPECT_EQ(chat_model::tabs::text_runs(width, text, bad), (std::vector<Run>{{text, 0, false}}));
    }
    // Ends inside a character move back to its start.
    const std::string accented = "a\xC3\xA9z";
    EXPECT_EQ(chat_model::tabs::text_runs(width, accented, ByteRange{2, 3}),
              (std::vector<Run>{{"a", 0, false}, {"\xC3\xA9", 10, true}, {"z", 30, false}}));
}

}  // namespace
}  // namespace vandel
