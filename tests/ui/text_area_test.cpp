// Text areas: wrapping and the caret's row, editing through the tree, scrolling by the wheel and by the caret,
// the visible lines following the laid-out height, and the application-edited mode.

#include <gtest/gtest.h>

#include "ui/support/editor_fixture.hpp"
#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/text_area.hpp"

namespace kemu::ui::testing {
namespace {

using platform::Key;
using platform::MouseButton;
using widgets::text_area::AreaWidget;
using widgets::text_area::cursor_row;
using widgets::text_area::Row;
using widgets::text_area::TextArea;
using widgets::text_area::wrap_rows;
namespace ev = platform::input;

const MouseButton LEFT{MouseButton::Kind::Left, 0};

// Every character is 10 px wide.
float tens(std::string_view s) { return 10.0f * static_cast<float>(widgets::field::cursor::char_count(s)); }

TEST(WrapRows, BreaksAtSpacesAndBeforeWhatNoLongerFits) {
    struct Case {
        const char* text;
        float width;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"", 50, {{0, 0}}},
        {"ab\n", 50, {{0, 2}, {3, 3}}},
        {"aaa bbb ccc", 75, {{0, 8}, {8, 11}}},           // the space stays on the upper row
        {"abcdefgh", 35, {{0, 3}, {3, 6}, {6, 8}}},      // a long word breaks before the first misfit
        {"abc", 5, {{0, 1}, {1, 2}, {2, 3}}},            // a character wider than the width stays alone
        {"a\xc3\xa9\xc3\xa9", 25, {{0, 3}, {3, 5}}},     // characters, not bytes
        {"ab cd\nef", 1e9f, {{0, 5}, {6, 8}}},
        {"abc", 0, {{0, 1}, {1, 2}, {2, 3}}},            // any width ends, even none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wrap_rows(c.text, tens, c.width), c.rows);
    }
}

TEST(CursorRow, TheLastRowStartingAtOrBeforeTheOffset) {
    const std::vector<Row> rows{{0, 4}, {4, 8}, {8, 10}};
    struct Case {
        std::size_t offset;
        std::size_t row;
    };
    for (const Case c : {Case{0, 0}, Case{3, 0}, Case{4, 1}, Case{8, 2}, Case{99, 2}}) {
        EXPECT_EQ(cursor_row(rows, c.offset), c.row) << c.offset;
    }
    EXPECT_EQ(cursor_row({}, 5), 0u);
}

TEST(TextAreaRows, AFixedHeightFixesTheLinesAtCreation) {
    for (const auto& [height, rows] : {std::pair{66.0f, 4u}, std::pair{10.0f, 1u}}) {
        layout::Layout l;
        l.height = layout::Size::fixed(height);
        Element e = TextArea().with_layout(l);
        EXPECT_EQ(static_cast<AreaWidget&>(*e.widget).rows, rows) << height;
    }
}

// An area of 200 x h at (10, 10) in a window root; edits come back as "edit:<text>".
struct AreaTest : EditorTest {
    void open(TextArea area, float height) { open_editor(std::move(area), "a", 200, height, 300, 300); }
    AreaWidget& widget() { return static_cast<AreaWidget&>(*ui->node_mut(*ui->find("w/a")).widget); }
    void focus() {
        send(ev::MouseMoved{20, 15});
        send(ev::MouseButton{LEFT, true, {}});
        send(ev::MouseButton{LEFT, false, {}});
    }
    // The fills of the strip at the area's right edge (x 203 for an area at 10 of width 200): track, then thumb.
    std::vector<graphics::FillEntry> bar_fills() {
        std::vector<graphics::FillEntry> out;
        for (const auto& f : painted_band().fills) {
            if (f.area.x == 203.0f && f.area.w == 6.0f) out.push_back(f);
        }
        return out;
    }
};

TEST_F(AreaTest, EnterInsertsALineFeedAndTheCaretsLineScrollsIntoView) {
    open(TextArea().text(std::string("one\ntwo\nthree")), 34);  // two lines fit
    focus();
    EXPECT_EQ(widget().rows, 2u);
    const auto o = send(ev::Key{Key::Enter, {}, true});
    EXPECT_EQ(strings_of(o.msgs), (std::vector<std::string>{"edit:one\ntwo\nthree\n"}));
    EXPECT_EQ(widget().first, 2u);  // the caret's line 3 is the last one shown
    EXPECT_TRUE(strings_of(send(ev::Key{Key::Up, {}, true}).msgs).empty());
    EXPECT_EQ(widget().first, 2u);
    send(ev::Key{Key::Home, {}, true});
    EXPECT_EQ(widget().first, 0u);
}

TEST_F(AreaTest, TheWheelScrollsByLinesWithinTheText) {
    open(TextArea().text(std::string("1\n2\n3\n4\n5\n")), 34);
    const auto wheel = [&](float dy) { send(ev::MouseMoved{20, 15}); send(ev::MouseWheel{0, dy, {}}); };
    wheel(1);
    EXPECT_EQ(widget().first, 0u);
    for (int i = 0; i < 6; ++i) wheel(-1);
    EXPECT_EQ(widget().first, 3u);  // five lines, two shown; the empty line after the last feed does not count
    wheel(1);
    EXPECT_EQ(widget().first, 2u);
}

TEST_F(AreaTest, AfterAResizeTheVisibleLinesFollowTheHeightAndTheCaretStaysInView) {
    open(TextArea().text(std::string("a\nb\nc\nd\ne\nf")), 98);  // six lines fit
    focus();
    painted();
    EXPECT_EQ(widget().rows, 6u);
    EXPECT_EQ(widget().first, 0u);
    // The area shrinks to two lines: the caret on the last line is kept in view.
    auto& node = ui->node_mut(*ui->find("w/a"));
    node.layout.height = layout::Size::fixed(34);
    ui->relayout = true;
    ui->frame(NoApp{}, at_ms(t));
    const auto texts = painted();
    EXPECT_EQ(widget().rows, 2u);
    EXPECT_EQ(widget().first, 4u);
    bool caret_drawn = false;
    for (const auto& e : texts) caret_drawn = caret_drawn || e.text == "|";
    EXPECT_TRUE(caret_drawn);
    // Typing now follows the caret with the new count.
    const auto o = send(ev::Key{Key::Enter, {}, true});
    EXPECT_EQ(o.msgs.size(), 1u);
    EXPECT_EQ(widget().first, 5u);
}

TEST_F(AreaTest, OwnModeCutsLongLinesWithoutTheCaretAndShowsThePlaceholderWhenEmpty) {
    const std::string long_line(60, 'w');
    open(TextArea().text("x\n" + long_line), 66);
    auto texts = painted();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].text.find("\u2026"), std::string::npos);

    ui = make_ui();
    open(TextArea().placeholder(strings::Text::literal("Write here")), 66);
    focus();
    texts = painted();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Write here");
}

TEST_F(AreaTest, TheApplicationsAreaShowsItsCaretOnItsRowAndReportsClicks) {
    widgets::text_area::AppEdit::Caret caret{std::pair<std::size_t, std::size_t>{4, 4}, 0};
    open(TextArea().text(std::string("abcd efgh")).wrapped_by_app(caret, Msg(std::string("click"))), 66);
    const auto texts = painted();
    std::size_t bars = 0;
    for (const auto& e : texts) bars += e.text == "|";
    EXPECT_EQ(bars, 1u);
    send(ev::MouseMoved{20, 15});
    send(ev::MouseButton{LEFT, true, {}});
    EXPECT_EQ(strings_of(send(ev::MouseButton{LEFT, false, {}}).msgs), (std::vector<std::string>{"click"}));
    EXPECT_TRUE(send(ev::Text{U'x'}).msgs.empty());
    EXPECT_EQ(widget().text.get(), "abcd efgh");
}

TEST_F(AreaTest, TheStripAtTheRightShowsWhichLinesOrRowsAreInView) {
    struct Case {
        const char* what;
        bool wrapped;
        std::string text;
        std::size_t first;         // the first line (own mode) or row (wrapped) asked for
        std::optional<Rect> thumb;  // none: everything shows, the track alone
    };
    // 66 px: four lines in a track of 64 px at y 11. Twelve lines: a thumb of 21 px moving over 43 px.
    const std::string twelve = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
    std::string long_words;
    for (int i = 0; i < 80; ++i) long_words += "word ";
    const Case cases[] = {
        {"a short text", false, "one\ntwo", 0, std::nullopt},
        {"the top of twelve lines", false, twelve, 0, Rect{203, 11, 6, 21}},
        {"the middle", false, twelve, 4, Rect{203, 32, 6, 21}},
        {"past the end: the last page", false, twelve, 50, Rect{203, 54, 6, 21}},
        {"wrapped rows, from row 1", true, long_words, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui = make_ui();
        if (c.wrapped) {
            widgets::text_area::AppEdit::Caret caret{std::nullopt, c.first};
            open(TextArea().text(c.text).wrapped_by_app(caret, Msg(std::string("click"))), 66);
        } else {
            open(TextArea().text(c.text), 66);
            widget().first = c.first;
        }
        const auto fills = bar_fills();
        ASSERT_GE(fills.size(), 1u);
        EXPECT_EQ(fills[0].area, (Rect{203, 11, 6, 64}));
        EXPECT_EQ(fills[0].color, token(82));
        if (c.wrapped) {
            // The words wrap into more rows than the four that fit: a thumb, moved down from the top.
            ASSERT_EQ(fills.size(), 2u);
            EXPECT_GT(fills[1].area.y, 11.0f);
            EXPECT_EQ(fills[1].color, token(53));
            continue;
        }
        ASSERT_EQ(fills.size(), c.thumb ? 2u : 1u);
        if (c.thumb) {
            EXPECT_EQ(fills[1].area, *c.thumb);
            EXPECT_EQ(fills[1].color, token(53));
        }
    }
}

}  // namespace
}  // namespace kemu::ui::testing
