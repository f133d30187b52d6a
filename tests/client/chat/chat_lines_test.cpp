// The console lines the UI host lays out each frame: the rows that fit under the reserved strip, newest at the
// bottom, a scrolled view held still while lines arrive, the wrap width never below one pixel, and the tab a
// vanished channel falls back from.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <tuple>

#include "client/app/chat/chat_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "client/chat_model/console/console_key.hpp"

namespace vandel {
namespace {

using chat_model::console::ChatEntry;
using chat_model::console::ChatHistory;
using chat_model::console::layout_lines;
using chat_model::console::TabScroll;
using chat_model::tabs::ChatTab;

ChatEntry line(const char* text) {
    ChatEntry e;
    e.text = text;
    return e;
}

struct ChatLinesTest : ::testing::Test {
    kemu::graphics::testing::AssetsFixture fonts;
    kemu::ui::text::TextMetrics metrics = *kemu::ui::text::TextMetrics::load();

    static ChatHistory history(std::initializer_list<const char*> texts) {
        ChatHistory h;
        for (const char* t : texts) h.push(line(t));
        return h;
    }
    std::vector<std::string> shown(const chat_model::console::ChatLines& lines) {
        std::vector<std::string> out;
        for (const auto& [text, rect] : lines.visible) out.push_back(text);
        return out;
    }
};

TEST_F(ChatLinesTest, RowsFitUnderTheReservedStripNewestAtTheBottom) {
    struct Case {
        float height, reserved;
        std::size_t rows;
    };
    for (const Case c : {Case{140, 38, 6}, Case{140, 74, 3}, Case{80, 38, 1}, Case{68, 38, 0}, Case{10, 38, 0}}) {
        const auto lines = layout_lines(history({"one", "two", "three"}), {}, {}, {0, 500, 400, c.height}, c.reserved,
                                        false, metrics);
        EXPECT_EQ(lines.rows, c.rows) << c.height << " " << c.reserved;
        EXPECT_EQ(lines.present, c.rows > 0);
        if (c.rows == 0) {
            EXPECT_TRUE(lines.visible.empty());
            EXPECT_EQ(lines.tab.kind, chat_model::tabs::no_tab_kind);
            continue;
        }
        const std::vector<std::string> newest_first{"three", "two", "one"};
        EXPECT_EQ(shown(lines), std::vector<std::string>(newest_first.begin(),
                                                         newest_first.begin() + std::min<std::size_t>(3, c.rows)));
        // The bottom row ends where the text area ends.
        EXPECT_EQ(lines.visible[0].second.y + 12, 500 + c.reserved + (c.height - 30 - c.reserved));
    }
}

TEST_F(ChatLinesTest, TimestampsAndColoursGoWithEachRow) {
    ChatHistory h;
    h.push({"Hero: hi", "Hero", {1, 0, 0, 1}, 1, 9, 7});
    const auto lines = layout_lines(h, {}, {}, {0, 0, 400, 140}, 38, true, metrics);
    ASSERT_EQ(shown(lines), std::vector<std::string>{"09:07 Hero: hi"});
    EXPECT_EQ(lines.colours[0], 0xFF0000FFu);
    // The row keeps its entry's speaker and text for the line menu; a talk line gets no highlighted span.
    EXPECT_EQ(lines.meta[0].speaker, "Hero");
    EXPECT_EQ(lines.meta[0].text, "Hero: hi");
    EXPECT_FALSE(lines.spans[0]);
}

TEST_F(ChatLinesTest, AScrolledViewStaysStillWhileLinesArrive) {
    ChatHistory h = history({"a", "b", "c", "d", "e", "f", "g", "h"});
    const TabScroll scrolled{2, h.pushed};
    const auto before = layout_lines(h, scrolled, {}, {0, 0, 400, 92}, 38, false, metrics);  // 2 rows
    EXPECT_EQ(shown(before), (std::vector<std::string>{"f", "e"}));
    h.push(line("i"));
    h.push(line("j"));
    const auto after = layout_lines(h, scrolled, {}, {0, 0, 400, 92}, 38, false, metrics);
    EXPECT_EQ(shown(after), shown(before));
    EXPECT_EQ(after.scroll, 4u);
    // Following the newest line (offset 0), the new lines show at once.
    EXPECT_EQ(shown(layout_lines(h, {}, {}, {0, 0, 400, 92}, 38, false, metrics)), (std::vector<std::string>{"j", "i"}));
    // Scrolled as far as it goes, the offset stays at its largest.
    const auto top = layout_lines(h, {100, h.pushed}, {}, {0, 0, 400, 92}, 38, false, metrics);
    EXPECT_EQ(top.scroll, top.max_scroll);
    EXPECT_EQ(shown(top), (std::vector<std::string>{"b", "a"}));
}

TEST_F(ChatLinesTest, ANarrowConsoleStillWrapsAndEnds) {
    for (const float width : {0.0f, 5.0f, 21.0f, 22.0f}) {
        const auto lines = layout_lines(history({"many words in a row"}), {}, {}, {0, 0, width, 140}, 38, false, metrics);
        EXPECT_EQ(lines.total, 15u) << width;  // one character a row: every word is wider than 1 px
    }
}

// Words that fit keep to whole words; a word wider than the console is broken by characters, each piece as
// long as still fits and none wider than the wrap width, and a loot head keeps its highlight across the pieces.
TEST_F(ChatLinesTest, AWordWiderThanTheConsoleIsBrokenByCharacters) {
    std::string word;
    for (int i = 0; i < 255; ++i) word.push_back(static_cast<char>('a' + i % 26));
    const std::string name = "Grand" + std::string(60, 'o') + "ld";
    struct Case {
        std::string text;
        float console_w;
        std::size_t rows;         // at least this many
        std::string highlighted;  // the highlighted characters of all rows, spaces left out
    };
    const Case cases[] = {
        {word, 400, 3, ""},
        {"say " + word + " end", 400, 5, ""},
        {"Loot of a " + name + ": a coin", 180, 4, "Lootofa" + name + ":"},
        {"plain words that fit", 400, 1, ""},
    };
    const float px = kemu::ui::scale::TextSize{10}.px();
    for (const Case& c : cases) {
        const float wrap = c.console_w - 12 - 9;
        const auto lines = layout_lines(history({c.text.c_str()}), {}, {}, {0, 0, c.console_w, 2000}, 38, false, metrics);
        ASSERT_EQ(lines.visible.size(), lines.total) << c.text;
        EXPECT_GE(lines.total, c.rows) << c.text;
        // The rows, top first, are the text's consecutive pieces: between two rows lies either a space (a break
        // between words) or nothing (a break inside a word, where the row could not take one more character).
        std::size_t at = 0;
        std::string highlighted;
        for (std::size_t i = lines.visible.size(); i-- > 0;) {
            const std::string& row = lines.visible[i].first;
            EXPECT_LE(metrics.measure(row, px), wrap) << c.text << ": " << row;
            ASSERT_EQ(c.text.substr(at, row.size()), row) << c.text;
            at += row.size();
            if (at < c.text.size() && c.text[at] == ' ') {
                ++at;
            } else if (at < c.text.size()) {
                EXPECT_GT(metrics.measure(row + c.text[at], px), wrap) << c.text << ": " << row;
            }
            if (const auto& span = lines.spans[i]) highlighted += row.substr(span->first, span->second - span->first);
        }
        EXPECT_EQ(at, c.text.size()) << c.text;
        std::erase(highlighted, ' ');
        EXPECT_EQ(highlighted, c.highlighted) << c.text;
    }
}

// Rows are kept per entry from frame to frame. Whatever changed in between (lines past the history's bound, a
// narrower console, another text zoom, time stamps, a cleared tab), the rows are those the same history shows
// when it is laid out for the first time.
TEST_F(ChatLinesTest, KeptRowsMatchAFirstLayoutAfterEveryChange) {
    struct Zoom {
        ~Zoom() { kemu::ui::scale::set_text_zoom(1.0f); }
    } reset_zoom;
    ChatHistory kept;
    const auto push = [&](int i) {
        std::string text = i % 4 == 0 ? "Loot of a rat: " + std::string(static_cast<std::size_t>(i % 9), 'x') + " cheese"
                                      : "Hollis: line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 13), ' ') + " of words";
        if (i % 5 == 0) text += " and a few more words that wrap";
        kept.push({text, i % 4 == 0 ? std::nullopt : std::optional<std::string>("Hollis"),
                   {0.1f * static_cast<float>(i % 10), 0.5f, 1, 1}, std::nullopt, static_cast<std::uint8_t>(i % 24), 30});
    };
    float width = 400;
    bool timestamps = false;
    TabScroll scroll;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    int next = 0;
    const Step steps[] = {
        {"first lines", [&] { while (next < 190) push(next++); }},
        {"lines past the bound", [&] { while (next < 215) push(next++); }},
        {"a narrower console", [&] { width = 180; }},
        {"a larger text zoom", [&] { kemu::ui::scale::set_text_zoom(1.25f); }},
        {"time stamps", [&] { timestamps = true; }},
        {"a view scrolled back", [&] { scroll = {40, kept.pushed}; }},
        {"lines arriving under it", [&] { for (int n = 0; n < 2; ++n) push(next++); }},
        {"a cleared tab",
         [&] {
             kept = {};
             scroll = {};
         }},
        {"lines after the clear", [&] { for (int n = 0; n < 3; ++n) push(next++); }},
    };
    for (const Step& step : steps) {
        step.change();
        const kemu::graphics::Rect console{0, 0, width, 1000};
        const auto got = layout_lines(kept, scroll, {}, console, 38, timestamps, metrics);
        ChatHistory first;
        for (const ChatEntry& e : kept.entries) first.push(e);
        first.pushed = kept.pushed;
        const auto want = layout_lines(first, scroll, {}, console, 38, timestamps, metrics);
        ASSERT_EQ(got.visible, want.visible) << step.what;
        EXPECT_EQ(got.spans, want.spans) << step.what;
        EXPECT_EQ(got.colours, want.colours) << step.what;
        ASSERT_EQ(got.meta.size(), want.meta.size()) << step.what;
        for (std::size_t i = 0; i < got.meta.size(); ++i) EXPECT_EQ(got.meta[i].text, want.meta[i].text) << step.what;
        EXPECT_EQ(std::tuple(got.total, got.max_scroll, got.scroll), std::tuple(want.total, want.max_scroll, want.scroll))
            << step.what;
    }
    // The last step's frame again: nothing is wrapped anew.
    ASSERT_FALSE(kept.wrapped.empty());
    const std::string* rows = kept.wrapped.back().rows.data();
    layout_lines(kept, scroll, {}, {0, 0, width, 1000}, 38, timestamps, metrics);
    EXPECT_EQ(kept.wrapped.back().rows.data(), rows);
}

class ConsoleFrame : public testing::AppFixture {
protected:
    app::chat::ChatFeature& chat() const { return app->feature<app::chat::ChatFeature>(); }

    void SetUp() override {
        AppFixture::SetUp();
        link_system_fonts();
        make_app();
        app->settings.show_timestamps = false;
        app->set_screen(Screen::InGame);
        chat().panel.local.push(line("local line"));
        chat().panel.channel_tabs.push_back({"Channel", {}, 9, false});
        chat().panel.channel_tabs.back().history.push(line("channel line"));
    }
};

TEST_F(ConsoleFrame, TheFramePassShowsTheActiveTabAndFallsBackToLocalChat) {
    struct Case {
        ChatTab tab;
        const char* newest;
    };
    for (const Case c : {Case{{6, 9}, "channel line"}, Case{{6, 10}, "local line"}, Case{{7, 3}, "local line"}}) {
        chat().panel.active = c.tab;
        app->frame_ui(clock.now());
        ASSERT_TRUE(chat().lines.present);
        EXPECT_EQ(chat().lines.visible.at(0).first, c.newest);
        EXPECT_EQ(chat().lines.tab, c.tab);
    }
    // The rule violations channel and a hidden console show none; nor does any screen but the game world.
    chat().panel.active = ChatTab{4, 0};
    app->frame_ui(clock.now());
    EXPECT_FALSE(chat().lines.present);
    chat().panel.active = ChatTab{};
    app->live_panels.chat = false;
    app->frame_ui(clock.now());
    EXPECT_FALSE(chat().lines.present);
    app->live_panels.chat = true;
    app->set_screen(Screen::CharSelect);
    app->redraw();
    EXPECT_FALSE(chat().lines.present);
    EXPECT_EQ(chat().lines.tab.kind, chat_model::tabs::no_tab_kind);
}

TEST_F(ConsoleFrame, RowsKeptFromFrameToFrameFollowTheTextZoom) {
    chat().panel.local.push(line("a long line of many words that takes more than one row of the console to show at "
                              "the larger text zoom, and more rows still at the largest one of them all"));
    std::vector<std::size_t> totals;
    for (const std::uint8_t scale : {0, 2, 0}) {
        app->settings.ui_scale = scale;
        app->frame_ui(clock.now());
        ASSERT_TRUE(chat().lines.present);
        totals.push_back(chat().lines.total);
    }
    EXPECT_GT(totals[1], totals[0]);
    EXPECT_EQ(totals[2], totals[0]);
}

TEST_F(ConsoleFrame, TheOwnChannelReservesRoomForItsMemberStrip) {
    chat().panel.channel_tabs.push_back({"Mine", {}, 12, false});
    chat().panel.channel_tabs.back().history.push(line("mine"));
    chat().panel.active = ChatTab{6, 12};
    const float h = app->hud(1280, 720).console.h;
    app->frame_ui(clock.now());
    // Rows 12 px apart at 100 %, further at a larger text size.
    const float pitch = chat_model::console::row_height();
    const std::size_t plain = chat().lines.rows;
    EXPECT_EQ(plain, static_cast<std::size_t>((h - 30 - 38) / pitch));
    chat().panel.own_channel_id = 12;
    chat().panel.own_channel_name = "Mine";
    app->frame_ui(clock.now());
    const bool fits = std::max(h - 30 - 38, 0.0f) - 36 >= 2 * pitch;
    EXPECT_EQ(chat().lines.rows, fits ? static_cast<std::size_t>((h - 30 - 74) / pitch) : plain);
}

}  // namespace
}  // namespace vandel
