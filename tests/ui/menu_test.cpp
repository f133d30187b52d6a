// Menus and toolbars mounted in a tree: the menu's width and height, row keys that skip separators, the looks
// of a row, clicks that send, and the toolbar's separators.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/menu.hpp"
#include "ui/widgets/toolbar.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::menu::Menu;
using widgets::menu::MenuItem;
using widgets::toolbar::Toolbar;
namespace ev = platform::input;

// Leaves the item without a message when msg is null, which suits the tests that look at sizes and
// painting alone. The label and message come from string literals here, and msg is copied into a
// std::string first.
MenuItem item(const char* label, const char* msg = nullptr) {
    MenuItem i(Text::literal(label));
    if (msg) i.msg = Msg(std::string(msg));
    return i;
}

struct MenuTest : ::testing::Test, WidgetHarness {
    // Mounts the element at the origin under the key "m", so the rectangles expected below are
    // plain window coordinates. The frame afterwards lays the tree out; rectangles, painting and
    // clicks all depend on it.
    void open(Element e, RootKind kind = RootKind::overlay()) {
        open_own_size(std::move(e), "m", 0, 0, std::move(kind));
        frame();
    }
    // Turns the sent messages into strings so a test can compare them directly. The call is
    // qualified because this method hides the harness's click of the same name.
    std::vector<std::string> click(float x, float y) { return strings_of(WidgetHarness::click(x, y)); }
};

TEST_F(MenuTest, AMenuIsAtLeastFiftyWideAndSixteenPerRowPlusItsPadding) {
    struct Case {
        const char* name;
        std::optional<float> min_w;
        float at_least;
    };
    // The floor of 50 wins over a smaller minimum: 30 still gives 50, while 120 is taken as it is.
    for (const Case& c : std::vector<Case>{{"no minimum", {}, 50}, {"minimum 30", 30, 50}, {"minimum 120", 120, 120}}) {
        SCOPED_TRACE(c.name);
        Menu m;
        m.common.layout.min_w = c.min_w;
        open(std::move(m).item(item("a")).item(item("b")).item(item("c")));
        const Rect r = *ui->logical_rect("m");
        EXPECT_EQ(r.w, c.at_least);
        EXPECT_EQ(r.h, 16 * 3 + 8);
        // The second row starts below 4 px of padding and one 16 px row, at y 20. It loses 4 px on
        // both sides: 50 leaves 42 and 120 leaves 112.
        EXPECT_EQ(*ui->logical_rect("m/1"), (Rect{4, 20, c.at_least - 8, 16}));
    }
    // A long row widens the menu: label + 12, shortcut + 12, tick box and icon 18 each, and the padding.
    MenuItem wide = item("A rather long entry");
    wide.shortcut = Text::literal("Ctrl+W");
    // There is no icon on this item, so 18 is added once.
    wide.tick = 1;
    open(Menu{}.item(std::move(wide)));
    // Built from measured text widths rather than a fixed number, so the check holds whatever the
    // font's widths are.
    const float expected = ui->metrics.measure("A rather long entry", 10) + 12 + ui->metrics.measure("Ctrl+W", 10) + 12 +
                           18 + 8;
    EXPECT_FLOAT_EQ(ui->logical_rect("m")->w, expected);
}

TEST_F(MenuTest, RowsAreKeyedByTheirPlaceAmongTheRowsAndSeparatorsAreFivePixelsHigh) {
    // The separator is the second thing added but takes no key, so "second" is m/1, not m/2.
    open(Menu{}.item(item("first", "1st")).separator().item(item("second", "2nd")).item(item("third", "3rd")));
    EXPECT_EQ(ui->logical_rect("m/0")->y, 4);
    EXPECT_EQ(ui->logical_rect("m/1")->y, 4 + 16 + 5);
    EXPECT_EQ(ui->logical_rect("m/2")->y, 4 + 16 + 5 + 16);
    // If the separator used up an index, the last row would be found here.
    EXPECT_FALSE(ui->find("m/3"));
    EXPECT_EQ(ui->logical_rect("m")->h, 16 * 3 + 5 + 8);
    paint();
    // The frame's 1 px bevel and the separator's line 2 px below its top, both in token 1.
    const auto lines = areas_of(1);
    // The first row ends at 4 + 16 = 20, and the line lies 2 px further down at 22. Its width is
    // the 50 px menu less both paddings, 42.
    EXPECT_NE(std::find(lines.begin(), lines.end(), Rect{4, 22, 42, 1}), lines.end());
    EXPECT_EQ(canvas.lines, (std::vector<Rect>{{4, 22, 42, 1}})) << "only the separator is painted as a line";
    // Clicking the second item sends its message.
    EXPECT_EQ(click(10, 30), std::vector<std::string>{"2nd"});
}

TEST_F(MenuTest, RowLooksFollowDisabledCurrentAndOnAndTheHover) {
    struct Case {
        const char* name;
        bool disabled, current, on, hovered;
        // Theme token expected behind the row, or empty when the row has no fill of its own.
        std::optional<std::size_t> fill;
        std::size_t label;
        bool sends;
    };
    const std::vector<Case> cases = {
        {"plain", false, false, false, false, {}, 88, true},
        {"plain hovered", false, false, false, true, 55, 88, true},
        {"on hovered", false, false, true, true, 55, 54, true},
        {"current", false, true, false, false, 56, 57, true},
        {"current hovered", false, true, false, true, 56, 57, true},
        {"disabled hovered", true, false, false, true, {}, 90, false},
        {"disabled current", true, true, false, false, 56, 83, false},
    };
    const auto colour = [](std::size_t token) { return tokens::client_theme()[token].to_color(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuItem i = item("Row", "row");
        i.disabled = c.disabled;
        i.current = c.current;
        i.on = c.on;
        Menu m;
        m.common.layout.min_w = 100;
        open(std::move(m).item(std::move(i)));
        // (20, 10) is inside the row and (300, 300) is outside the whole menu. Moving away
        // explicitly keeps a hover from the case before out of the unhovered ones.
        send(ev::MouseMoved{c.hovered ? 20.0f : 300.0f, c.hovered ? 10.0f : 300.0f});
        paint();
        const Rect row{4, 4, 92, 16};
        const bool filled_55 = !areas_of(55).empty(), filled_56 = !areas_of(56).empty();
        // An empty optional equals neither token, so a case without a fill expects both lists to
        // be empty.
        EXPECT_EQ(filled_55, c.fill == 55u);
        EXPECT_EQ(filled_56, c.fill == 56u);
        if (c.fill) {
            EXPECT_EQ(areas_of(*c.fill), std::vector<Rect>{row});
        }
        ASSERT_TRUE(text_of("Row"));
        EXPECT_EQ(text_of("Row")->color, colour(c.label));
        // 4 px of menu padding plus a 6 px inset inside the row.
        EXPECT_EQ(text_of("Row")->x, 10);
        // Comes last because it clicks inside the row even in the unhovered cases, after their
        // looks have been checked.
        EXPECT_EQ(click(20, 10).empty(), !c.sends);
    }
}

TEST_F(MenuTest, ATickBoxAndAnIconPushTheLabelAndTheShortcutSitsAtTheRight) {
    MenuItem i = item("Lock");
    i.tick = 2;
    i.checked = true;
    art::PixelArt glyph;
    glyph.width = glyph.height = 2;
    // The two pixels touch at a corner only, so they cannot merge into one run and show up as two
    // separate fills.
    glyph.pixels = {{0, 0, 255, 255, 255, 255}, {1, 1, 255, 255, 255, 255}};
    i.icon = glyph;
    i.shortcut = Text::literal("F9");
    Menu m;
    m.common.layout.min_w = 200;
    open(std::move(m).item(std::move(i)));
    paint();
    // The 42 is the 6 px inset plus 18 for the tick box and 18 for the icon.
    EXPECT_EQ(text_of("Lock")->x, 4 + 42);
    EXPECT_EQ(text_of("Lock")->y, 4 + 3);
    // The row ends at 4 + 192 = 196. The text ends 6 px before that, and its start is floored to a
    // whole pixel.
    EXPECT_FLOAT_EQ(text_of("F9")->x, std::floor(4 + 192 - 6 - ui->metrics.measure("F9", 10)));
    // The radio's dot at the tick box's place, the icon as a mask in the label colour after it.
    EXPECT_EQ(areas_of(54).front(), (Rect{10 + 4, 4 + 2 + 3, 4, 1}));
    // The icon starts 18 px after the tick box at 10, hence x 28. The art's own white is replaced
    // by token 88, the label colour of a plain row.
    EXPECT_EQ(areas_of(88), (std::vector<Rect>{{28, 6, 1, 1}, {29, 7, 1, 1}}));
}

TEST_F(MenuTest, ToolbarSeparatorsAreFivePixelsWideWithALineTwoIn) {
    Toolbar bar;
    bar.common.layout.direction = layout::Direction::Row;
    bar.common.layout.width = layout::Size::fixed(100);
    bar.common.layout.height = layout::Size::fixed(24);
    for (float& p : bar.common.layout.pad) p = 2;
    open(std::move(bar)
             .child(probe("a", [](Probe& p) { p.own = {16, 16}; }).keyed("a"))
             .sep()
             .child(probe("b", [](Probe& p) { p.own = {16, 16}; }).keyed("b")),
         RootKind::window());
    // Padding, the first 16 px child and the 5 px separator put b at x 23.
    EXPECT_EQ(ui->logical_rect("m/b")->x, 2 + 16 + 5);
    paint();
    // The line is as tall as the bar's inside: 24 less 2 px of padding at top and bottom.
    EXPECT_EQ(areas_of(52), (std::vector<Rect>{{2 + 16 + 2, 2, 1, 20}}));
    EXPECT_EQ(canvas.lines, areas_of(52)) << "the separator is painted as a line";
    EXPECT_EQ(areas_of(0), (std::vector<Rect>{{0, 0, 100, 24}}));
    EXPECT_EQ(ui->node(*ui->find("m")).widget->kind(), "toolbar");
}

}  // namespace
}  // namespace kemu::ui::testing
