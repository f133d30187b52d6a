// Lists in a tree: the window of mounted rows, keeping rows by key while scrolling, re-diffing only on new keys,
// the wheel, the scrollbar and its thumb, automatic heights, and the rows, header and group heading.

#include <gtest/gtest.h>

#include <map>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/list.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::list::GroupWidget;
using widgets::list::List;
using widgets::list::ListHeader;
using widgets::list::ListRow;
using widgets::list::ListWidget;

// What the lists read: keyed lines, a chosen first row and a selected key.
struct Book {
    // Each pair is the row's key and its text; the key alone decides which node a row keeps, so it
    // must be unique within the book.
    std::vector<std::pair<std::uint32_t, std::string>> lines;
    // The index of the first row to show, read only by a list that was given a scroll_to function
    // over it.
    std::size_t focus = 0;
    // The default equals no key used in these tests, so no row starts out selected.
    std::uint32_t selected = UINT32_MAX;
};

// Keys equal indices here, so a mounted row's key text is its position until a test inserts a
// line. That is what lets keys() state the expected windows.
Book numbered(std::size_t n) {
    Book b;
    for (std::uint32_t i = 0; i < n; ++i) b.lines.emplace_back(i, "line " + std::to_string(i));
    return b;
}

// Paints its rectangle in the ink handed down to it, or white.
struct InkProbe final : Widget {
    std::string_view kind() const override { return "ink_probe"; }
    // Turns the inherited ink into a fill colour, so a test can read from the fill list which ink
    // a row or header handed to its children.
    void paint(paint::PaintCx& cx, const Rect& r) override { cx.fill(r, cx.ink.value_or(tokens::Srgb8{255, 255, 255, 255})); }
};

// Bundles a tree, a book and a build counter. A test opens the list once, changes the book or
// turns the wheel, and calls step() to let the tree catch up before it looks at rows(), ids() or
// widget().
struct ListHarness : WidgetHarness {
    Book book;
    // Counts calls of the row builder. Comparing it before and after a step shows how many rows
    // were newly built rather than kept.
    int built = 0;

    // A list of `book` with 16 px rows in a 200 x h root at (0, 0); `shape` adjusts the list.
    void open_list(std::optional<float> row_height, layout::Size height, std::function<List(List)> shape = {}) {
        // The three functions give the items, the key of an item and the row for an item. The
        // builder captures this harness to count, so the harness must stay in place while its tree
        // lives.
        List l = List::keyed([](const Book& b) { return b.lines; },
                             [](const std::pair<std::uint32_t, std::string>& line) { return line.first; },
                             [this](std::pair<std::uint32_t, std::string>) {
                                 ++built;
                                 return ListRow::make();
                             })
                     .width(layout::Size::fill(1))
                     .height(height)
                     .keyed("list");
        // Tests whether a height was given, not its value: 0 is still passed on to the list, while
        // nullopt leaves the list without a row height. The two behave differently and have a test
        // each.
        if (row_height) l = std::move(l).row_height(*row_height);
        // Runs after the other settings, so a test can override them or set layout fields
        // directly.
        if (shape) l = shape(std::move(l));
        open_at(probe("w").child(std::move(l)), "w", {0, 0, 200, 300});
    }
    // Runs one frame over the book and returns its change level: in these tests 0 when nothing
    // changed and 3 when the set of mounted rows did.
    std::uint8_t step() { return frame(book); }
    const Node& list() const { return ui->node(*ui->find("w/list")); }
    // The cast to a reference throws std::bad_cast if the node holds another widget, so a wrong
    // path fails the test instead of reading foreign memory.
    const ListWidget& widget() const { return dynamic_cast<const ListWidget&>(*list().widget); }
    // The keys of the mounted rows, in order.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (NodeId c : list().children) out.emplace_back(ui->node(c).key->text());
        return out;
    }
    // A snapshot of which node serves which key. Two snapshots around a step tell kept nodes from
    // rebuilt ones, which rows() can't show.
    std::map<std::string, NodeId> ids() const {
        std::map<std::string, NodeId> out;
        for (NodeId c : list().children) out.emplace(ui->node(c).key->text(), c);
        return out;
    }
    // Sends wheel turns with the pointer at (50, 5), inside the list. A negative dy moves towards
    // the end, one row a turn. The mounted rows are only up to date after the next step().
    void scroll(float dy, int times = 1) {
        for (int i = 0; i < times; ++i) wheel(50, 5, 0, dy, book);
    }
};

// The range is half open: keys(0, 7) gives "0" to "6".
std::vector<std::string> keys(std::size_t from, std::size_t to) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < to; ++i) out.push_back(std::to_string(i));
    return out;
}

TEST(Lists, TenThousandRowsMountOnlyTheVisibleOnesAndKeepTheirNodesWhileScrolling) {
    ListHarness h;
    h.book = numbered(10000);
    h.open_list(16, layout::Size::fixed(100));
    h.step();
    // 100 px of 16 px rows: six whole rows and a seventh partly visible.
    EXPECT_EQ(h.rows(), keys(0, 7));
    EXPECT_EQ(h.built, 7);
    const std::size_t live = h.ui->live_nodes();
    // The root probe and the list, plus one node for each row, as these rows have no children.
    EXPECT_EQ(live, 2u + 7u);

    const auto before = h.ids();
    h.scroll(-1);  // down one row
    EXPECT_EQ(h.step(), 3);
    EXPECT_EQ(h.rows(), keys(1, 8));
    EXPECT_EQ(h.built, 8);  // only the new row was built
    const auto after = h.ids();
    for (int i = 1; i < 7; ++i) EXPECT_EQ(after.at(std::to_string(i)), before.at(std::to_string(i))) << i;
    // Key 0 left the window, so its node is released. With one row gone and one built, the live
    // count stays the same.
    EXPECT_FALSE(h.ui->is_live(before.at("0")));
    EXPECT_EQ(h.ui->live_nodes(), live);

    // Up past the top stays at the top; down past the end stops at the last full window.
    h.scroll(1, 3);
    h.step();
    EXPECT_EQ(h.rows(), keys(0, 7));
    h.scroll(-1, 10050);
    h.step();
    // The limit counts the 6 rows that fit whole, not the 7 that can be mounted: 10000 - 6 = 9994.
    // At that end no partly visible row is left, so 6 are mounted.
    EXPECT_EQ(h.widget().first, 10000u - 6);
    EXPECT_EQ(h.rows(), keys(9994, 10000));
}

TEST(Lists, AWheelWithoutVerticalMovementScrollsNothing) {
    ListHarness h;
    h.book = numbered(100);
    h.open_list(16, layout::Size::fixed(100));
    h.step();
    for (float dx : {0.0f, 3.0f}) {
        const input::Outcome o = h.wheel(50, 5, dx, 0, h.book);
        // The list still takes the event, so it goes no further, though it neither moves nor sends
        // a message.
        EXPECT_TRUE(o.consumed);
        EXPECT_TRUE(o.msgs.empty());
        EXPECT_EQ(h.step(), 0);
        EXPECT_EQ(h.widget().first, 0u);
    }
}

TEST(Lists, ChangedContentsUnderUnchangedKeysDoNotReDiffButShiftedKeysDo) {
    ListHarness h;
    h.book = numbered(100);
    h.open_list(16, layout::Size::fixed(100));
    h.step();
    h.scroll(-1, 10);
    h.step();
    EXPECT_EQ(h.rows(), keys(10, 17));
    const int built = h.built;
    const auto before = h.ids();

    for (auto& line : h.book.lines) line.second += " (changed)";
    // Only keys are compared. The builder isn't called again, so whatever it copied out of an item
    // stays as it was when the row was built.
    EXPECT_EQ(h.step(), 0);
    EXPECT_EQ(h.built, built);

    // An item inserted above the window shifts it by one key: a re-diff that keeps what is still in view.
    h.book.lines.insert(h.book.lines.begin(), {5000, "new"});
    EXPECT_EQ(h.step(), 3);
    EXPECT_EQ(h.rows(), keys(9, 16));
    EXPECT_EQ(h.built, built + 1);
    for (int i = 10; i < 16; ++i) EXPECT_EQ(h.ids().at(std::to_string(i)), before.at(std::to_string(i)));
}

TEST(Lists, TheScrollbarLaneTrackAndThumb) {
    struct Case {
        std::size_t items;
        int steps_down;
        std::vector<Rect> bar;  // track, then the thumb if any
    };
    // The thumb is 12 px high in a 100 px track, so it can travel 88 px while first runs from 0 to
    // 94. At 47 that gives 47 x 88 / 94 = 44; 500 turns stop at 94 and give 88.
    const Case cases[] = {
        // 100 rows, 6 visible: a 12 px thumb (6 px by proportion) at floor(first x 88 / 94).
        {100, 0, {{194, 0, 6, 100}, {194, 0, 6, 12}}},
        {100, 47, {{194, 0, 6, 100}, {194, 44, 6, 12}}},
        {100, 500, {{194, 0, 6, 100}, {194, 88, 6, 12}}},
        {5, 0, {{194, 0, 6, 100}}},  // everything fits: no thumb
        {0, 0, {{194, 0, 6, 100}}},  // empty: the track alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.items << " items, " << c.steps_down << " steps");
        ListHarness h;
        h.book = numbered(c.items);
        h.open_list(16, layout::Size::fixed(100));
        h.step();
        h.scroll(-1, c.steps_down);
        h.step();
        h.paint();
        const auto fills = h.all_fills();
        ASSERT_GE(fills.size(), c.bar.size());
        // The bar is painted after the rows, so its fills are counted from the end of the list,
        // whatever the rows painted before it.
        const std::size_t at = fills.size() - c.bar.size();
        for (std::size_t i = 0; i < c.bar.size(); ++i) {
            EXPECT_EQ(fills[at + i].area, c.bar[i]) << i;
            EXPECT_EQ(fills[at + i].color, token(i == 0 ? 82 : 53)) << i;
        }
        // Seven rows are mounted when there are more than six items, otherwise all of them. The
        // last term takes off the partly visible row, which is missing once the list is scrolled
        // to its end.
        EXPECT_EQ(h.rows().size(), std::min<std::size_t>(c.items, c.items > 6 ? 7 : 6) - (c.steps_down > 90 ? 1 : 0));
        // Rows keep out of the 9 px lane.
        if (c.items > 0) {
            // 200 - 9 = 191. The track starts at 194, so 3 px of the lane stay free between rows
            // and bar.
            EXPECT_EQ(h.ui->node(h.list().children[0]).rect.w, 191.0f);
        }
    }
}

TEST(Lists, ThumbSizeAndOffsetFollowTheCounts) {
    WidgetHarness h;
    // Paints straight into a context of its own, without a tree, so counts can be tried that a
    // mounted list would clamp first.
    paint::PaintCx cx(h.canvas, h.sprites, h.ui->theme, h.ui->metrics, 1.0f);
    struct Case {
        std::size_t first, visible, total;
        std::optional<Rect> thumb;
    };
    const Rect track{10, 20, 6, 100};
    // In the case 3/50/100 the thumb is 50 x 100 / 100 = 50 px high and has 50 px to travel over
    // 50 positions, so first 3 puts it at 20 + 3 = 23. No thumb is drawn when visible reaches or
    // exceeds total.
    const Case cases[] = {
        {0, 10, 1000, Rect{10, 20, 6, 12}},     // 10 x 100 / 1000 = 1, raised to 12
        {990, 10, 1000, Rect{10, 108, 6, 12}},  // floor(990 x 88 / 990) = 88
        {5000, 10, 1000, Rect{10, 108, 6, 12}}, // a first past the range counts as the range
        {3, 50, 100, Rect{10, 23, 6, 50}},
        {0, 100, 100, std::nullopt},
        {0, 5, 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << "/" << c.visible << "/" << c.total);
        // Fills pile up on the shared canvas, so they are cleared before each case; otherwise
        // fills[0] would belong to an earlier one.
        h.queues.clear_fills();
        widgets::scrollbar::paint_scrollbar(cx, track, c.first, c.visible, c.total);
        const auto fills = h.all_fills();
        ASSERT_EQ(fills.size(), c.thumb ? 2u : 1u);
        EXPECT_EQ(fills[0].area, track);
        if (c.thumb) {
            EXPECT_EQ(fills[1].area, *c.thumb);
        }
    }
    // A zero-width rectangle paints nothing.
    h.queues.clear_fills();
    widgets::scrollbar::paint_scrollbar(cx, {0, 0, 0, 100}, 0, 1, 10);
    EXPECT_TRUE(h.all_fills().empty());
}

TEST(Lists, AScrollToFunctionPlacesTheWindowAndTheWheelDoesNothing) {
    ListHarness h;
    h.book = numbered(100);
    h.book.focus = 50;
    h.open_list(16, layout::Size::fixed(100),
                [](List l) { return std::move(l).scroll_to([](const Book& b) { return b.focus; }); });
    h.step();
    EXPECT_EQ(h.rows(), keys(50, 57));
    h.scroll(-1, 3);
    // The function stays in charge of the position: a wheel turn leaves no offset behind that a
    // later frame would apply.
    EXPECT_EQ(h.step(), 0);
    EXPECT_EQ(h.rows(), keys(50, 57));
    h.book.focus = 1000;  // beyond the last full window: clamped
    h.step();
    // 100 items less the 6 that fit whole.
    EXPECT_EQ(h.widget().first, 94u);
}

TEST(Lists, ARowHeightOfZeroMountsEveryItemAndTheWheelDoesNothing) {
    ListHarness h;
    h.book = numbered(20);
    h.open_list(0, layout::Size::fixed(100));
    h.step();
    // With no height to divide by there is no window to work out, so all rows are mounted though
    // 100 px can't show them.
    EXPECT_EQ(h.rows(), keys(0, 20));
    h.scroll(-1, 3);
    h.step();
    EXPECT_EQ(h.widget().first, 0u);
}

TEST(Lists, WithoutARowHeightEveryItemIsMountedWithNoLaneNoScrollbarAndNoWheel) {
    ListHarness h;
    h.book = numbered(30);
    h.open_list(std::nullopt, layout::Size::fixed(100));
    h.step();
    EXPECT_EQ(h.rows(), keys(0, 30));
    EXPECT_FALSE(h.widget().scrollable());
    // Without scrolling the list itself is no pointer target.
    EXPECT_EQ(h.widget().hit(), input::Transparent);
    EXPECT_EQ(h.ui->node(h.list().children[0]).rect.w, 200.0f);
    h.scroll(-1);
    h.step();
    EXPECT_EQ(h.widget().first, 0u);
    h.paint();
    // Token 82 is the track's colour, so its absence shows that no bar was painted.
    for (const auto& f : h.all_fills()) EXPECT_NE(f.color, token(82));
}

TEST(Lists, AnAutomaticHeightHoldsItsRowsUpToTheCapFromTheFirstFrame) {
    struct Case {
        std::size_t items;
        std::optional<float> max_h;
        float height;
        std::size_t mounted;
    };
    // The cap is rounded down to whole rows: 50 px hold three 16 px rows, so the list is 48 px
    // high and mounts 3. Below the cap the items decide: 2 x 16 = 32, and an empty list has height
    // 0.
    for (const Case c : {Case{5, std::nullopt, 80, 5}, Case{5, 48, 48, 3}, Case{5, 50, 48, 3}, Case{2, 48, 32, 2},
                         Case{0, std::nullopt, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.items << " items");
        ListHarness h;
        h.book = numbered(c.items);
        h.open_list(16, layout::Size::automatic(), [&](List l) {
            l.common.layout.max_h = c.max_h;
            return l;
        });
        // A single step, because the height must be right on the first frame and not settle on a
        // second one.
        h.step();
        EXPECT_EQ(h.list().rect.h, c.height);
        EXPECT_EQ(h.rows().size(), c.mounted);
    }
    // Capped, the rest is a wheel turn away.
    ListHarness h;
    h.book = numbered(5);
    h.open_list(16, layout::Size::automatic(), [](List l) {
        l.common.layout.max_h = 48;
        return l;
    });
    h.step();
    h.paint();
    h.scroll(-1, 5);
    h.step();
    // Three of five rows fit, so first stops at 5 - 3 = 2 although the wheel was turned five
    // times.
    EXPECT_EQ(h.rows(), keys(2, 5));
}

TEST(Lists, RowsAreClickableWithTheLeftButtonAndPaintSelectedAndHovered) {
    Book book = numbered(3);
    book.selected = 1;
    WidgetHarness h;
    List l = List::keyed([](const Book& b) { return b.lines; },
                         [](const std::pair<std::uint32_t, std::string>& line) { return line.first; },
                         [](std::pair<std::uint32_t, std::string> line) {
                             // Copied out because the selected function runs on later frames, when
                             // the builder's own line no longer exists.
                             const std::uint32_t key = line.first;
                             return std::move(ListRow::make()
                                                  .on_click(Msg(line.second))
                                                  .selected([key](const Book& b) { return b.selected == key; }))
                                 .child(Element::make(InkProbe{}, [] {
                                     Common c;
                                     c.layout.width = layout::Size::fixed(10);
                                     c.layout.height = layout::Size::fixed(5);
                                     return c;
                                 }()));
                         })
                 .width(layout::Size::fill(1))
                 .height(layout::Size::fixed(100))
                 .row_height(16)
                 .keyed("list");
    h.open_at(probe("w").child(std::move(l)), "w", {0, 0, 200, 300});
    // The frame evaluates the bound selected function; until then no row counts as selected.
    h.frame(book);
    h.move(20, 40, book);  // over row 2
    h.paint();
    const auto fills = h.all_fills();
    // Row 0: nothing, its label white; row 1 selected: token 56 and a black label; row 2 hovered: token 55.
    ASSERT_GE(fills.size(), 5u);
    // The probe sits at the row's left and top padding, 6 and 3. It is the first fill because a
    // row that is neither selected nor hovered paints no background.
    EXPECT_EQ(fills[0].area, (Rect{6, 3, 10, 5}));
    EXPECT_EQ(fills[0].color, (tokens::Srgb8{255, 255, 255, 255}.to_color()));
    EXPECT_EQ(fills[1].area, (Rect{0, 16, 191, 16}));
    EXPECT_EQ(fills[1].color, token(56));
    // The probe in the selected row: token 57 is the ink that row hands down in place of white.
    EXPECT_EQ(fills[2].color, token(57));
    EXPECT_EQ(fills[3].area, (Rect{0, 32, 191, 16}));
    EXPECT_EQ(fills[3].color, token(55));
    // Selected and hovered: still the selected look.
    h.move(20, 20, book);
    h.paint();
    // Index 1 is again row 1's background, since row 0 still contributes only its probe.
    EXPECT_EQ(h.all_fills()[1].color, token(56));

    EXPECT_TRUE(h.click(20, 20, RIGHT, book).empty());
    EXPECT_EQ(strings_of(h.click(20, 20, LEFT, book)), (std::vector<std::string>{"line 1"}));
}

TEST(Lists, RowConstructorsSetTheirSizesPaddingAndAxis) {
    struct Case {
        ListRow row;
        float height;
        // Index 0 is the left padding and index 1 the top.
        std::array<float, 4> pad;
        layout::Align align;
    };
    Case cases[] = {{ListRow::make(), 16, {6, 3, 6, 0}, layout::Align::Start},
                    {ListRow::tall(), 34, {1, 1, 6, 1}, layout::Align::Center}};
    for (Case& c : cases) {
        const layout::Layout& l = c.row.common.layout;
        EXPECT_EQ(l.width, layout::Size::fill(1));
        EXPECT_EQ(l.height, layout::Size::fixed(c.height));
        EXPECT_EQ((std::array{l.pad[0], l.pad[1], l.pad[2], l.pad[3]}), c.pad);
        EXPECT_EQ(l.gap, 6.0f);
        EXPECT_EQ(l.direction, layout::Direction::Row);
        EXPECT_EQ(l.align, c.align);
        EXPECT_FALSE(c.row.widget.is_selected());  // not evaluated yet
    }
    const ListRow dragged = ListRow::make().drag([] { return dnd::Payload{dnd::Payload::Spell{7}}; });
    // Stops the test here if no source was stored, before the next line calls it.
    ASSERT_TRUE(dragged.common.dnd.source);
    EXPECT_EQ(dragged.common.dnd.source(NoApp{}), (dnd::Payload{dnd::Payload::Spell{7}}));
}

TEST(Lists, HeaderAndGroupHeadingPaintTheirStripsAndTexts) {
    Book book;
    book.lines = {{0, "12 keys"}};
    WidgetHarness h;
    GroupWidget group;
    group.title = strings::Text::literal("Movement");
    // The bound function reads the book on each frame and gives an empty detail for an empty book,
    // so it never indexes into no lines.
    group.detail = widgets::bound<strings::Text>(
        [](const Book& b) { return strings::Text::literal(b.lines.empty() ? "" : b.lines[0].second); });
    Common gc;
    gc.layout.width = layout::Size::fixed(180);
    gc.layout.height = layout::Size::fixed(16);
    Element header = ListHeader::make().width(layout::Size::fixed(180)).height(layout::Size::fixed(14)).child(
        Element::make(InkProbe{}, [] {
            Common c;
            c.layout.width = layout::Size::fixed(4);
            c.layout.height = layout::Size::fixed(4);
            return c;
        }()));
    Common column;
    // A column puts the heading under the header, so the heading's strip starts at y 14, the
    // header's height.
    column.layout.direction = layout::Direction::Column;
    h.open_at(probe("w").child(Element(std::move(column), std::make_unique<Probe>()).child(std::move(header)).child(
                                   Element(std::move(gc), std::make_unique<GroupWidget>(std::move(group))))),
              "w", {0, 0, 200, 100});
    // The first frame evaluates the bound detail and reports a change; the second finds the same
    // text and reports none.
    EXPECT_EQ(h.frame(book), 1);
    EXPECT_EQ(h.frame(book), 0);
    h.paint();
    const auto fills = h.all_fills();
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].area, (Rect{0, 13, 180, 1}));  // the header's bottom rule
    EXPECT_EQ(fills[0].color, token(52));
    EXPECT_EQ(fills[1].color, token(54));  // the header's gold ink
    EXPECT_EQ(fills[2].area, (Rect{0, 14, 180, 16}));
    EXPECT_EQ(fills[2].color, token(52));
    const auto texts = h.all_texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Movement");
    // 6 px in from the left and 3 px below the strip's top at 14.
    EXPECT_EQ((std::pair{texts[0].x, texts[0].y}), (std::pair{6.0f, 17.0f}));
    EXPECT_EQ(texts[0].color, token(89));
    EXPECT_EQ(texts[1].text, "12 keys");
    const auto& m = h.ui->metrics;
    // Right-aligned with the same 6 px margin, using the width at the detail's own size 9, then
    // floored to a whole pixel.
    EXPECT_EQ(texts[1].x, std::floor(180 - 6 - m.measure("12 keys", 9)));
    // The smaller text is moved down by the difference of the ascents, so that title and detail
    // share a baseline.
    EXPECT_EQ(texts[1].y, std::floor(17 + m.ascent(10) - m.ascent(9)));
    EXPECT_EQ(texts[1].size, 9.0f);
    EXPECT_EQ(texts[1].color, token(88));
}

}  // namespace
}  // namespace kemu::ui::testing
