// Rows, columns, groups and rules: what their builders convert into, how a tree lays them out, what they paint.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/group.hpp"
#include "ui/widgets/rule.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using layout::Direction;

const flex::Flex& flex_of(const Element& e) { return dynamic_cast<const flex::Flex&>(*e.widget); }

TEST(Containers, ConversionsWriteTheAxisAndKeepTheCommonDefaults) {
    // A row built with a column's direction set beforehand still ends up a row, and the other way round.
    flex::Row pre_set;
    pre_set.common.layout.direction = Direction::Column;
    const Element row = std::move(pre_set).gap(3);
    EXPECT_EQ(row.common.layout.direction, Direction::Row);
    EXPECT_EQ(row.widget->kind(), "row");
    EXPECT_FALSE(flex_of(row).column);
    EXPECT_FALSE(flex_of(row).fill);

    const Element column = flex::Column{}.fill_background();
    EXPECT_EQ(column.common.layout.direction, Direction::Column);
    EXPECT_EQ(column.widget->kind(), "column");
    EXPECT_TRUE(flex_of(column).column);
    EXPECT_TRUE(flex_of(column).fill);

    // Group and Rule leave Common as it started: stack axis, no key, no limits, auto sizes, no padding.
    const Element group = group::Group{};
    const Element rule = rule::Rule{}.make_strong();
    for (const Element* e : {&group, &rule}) {
        const Common& c = e->common;
        EXPECT_EQ(c.layout.direction, Direction::Stack);
        EXPECT_EQ(c.layout.width, layout::Size::automatic());
        EXPECT_EQ(c.layout.height, layout::Size::automatic());
        EXPECT_FALSE(c.layout.min_w || c.layout.max_w || c.layout.min_h || c.layout.max_h);
        EXPECT_EQ(c.layout.gap, 0.0f);
        EXPECT_EQ(c.layout.align, layout::Align::Start);
        EXPECT_EQ(c.layout.justify, layout::Justify::Start);
        EXPECT_FALSE(c.key || c.tooltip || c.tooltip_body || c.clip || c.drags_root || c.forced || c.hittable);
        EXPECT_TRUE(c.children.empty());
    }
    EXPECT_EQ(group.widget->kind(), "group");
    EXPECT_EQ(rule.widget->kind(), "rule");
    EXPECT_TRUE(dynamic_cast<const rule::RuleWidget&>(*rule.widget).strong);
}

TEST(Containers, KeysAreTheLastOneSetAndIntegersAreDecimal) {
    const Element zero = flex::Row{}.keyed(std::uint64_t{0});
    EXPECT_EQ(zero.common.key, id::Segment::key("0"));
    const Element twice = flex::Column{}.keyed("first").keyed(std::uint64_t{42});
    EXPECT_EQ(twice.common.key, id::Segment::key("42"));
    const Element largest = flex::Row{}.keyed(std::uint64_t{0xFFFF'FFFF'FFFF'FFFF});
    EXPECT_EQ(largest.common.key, id::Segment::key("18446744073709551615"));
    const Element top_bit = flex::Row{}.keyed(std::uint64_t{1} << 63);
    EXPECT_EQ(top_bit.common.key, id::Segment::key("9223372036854775808"));
    const Element tipped = group::Group{}.tooltip_key(strings::Str{5}, strings::Text::literal("lead"));
    EXPECT_EQ(tipped.common.tooltip, strings::Text(strings::Str{5}));
    EXPECT_EQ(tipped.common.tooltip_body, strings::Text::literal("lead"));
}

Element box(const char* key, float w, float h) {
    layout::Layout l;
    l.width = layout::Size::fixed(w);
    l.height = layout::Size::fixed(h);
    return probe(key, l).keyed(key);
}

TEST(Containers, RowsAndColumnsPlaceTheirChildrenInATree) {
    WidgetHarness h;
    // A 200 x 60 row with padding 4 and gap 2: two 20-wide boxes, a fill child held at its maximum of 50 and a
    // column at the end whose auto-width child is stretched and whose fixed child is centred.
    h.mount(flex::Row{}
                .padding(4, 4, 4, 4)
                .gap(2)
                .size(layout::Size::fixed(200), layout::Size::fixed(60))
                .keyed("row")
                .child(box("a", 20, 10))
                .child(flex::Row{}.width(layout::Size::fill(1)).max_w(50).keyed("fill"))
                .child(box("b", 20, 10))
                .child(flex::Column{}
                           .width(layout::Size::fixed(31))
                           .align(layout::Align::Center)
                           .keyed("col")
                           .child(box("c", 10, 5))),
            {100, 50, 200, 60});
    EXPECT_EQ(h.rect_of("w"), (Rect{100, 50, 200, 60}));
    EXPECT_EQ(h.rect_of("w/a"), (Rect{104, 54, 20, 10}));
    EXPECT_EQ(h.rect_of("w/fill"), (Rect{126, 54, 50, 0}));  // free space 115, held at 50; nothing handed on
    EXPECT_EQ(h.rect_of("w/b"), (Rect{178, 54, 20, 10}));
    EXPECT_EQ(h.rect_of("w/col"), (Rect{200, 54, 31, 5}));
    EXPECT_EQ(h.rect_of("w/col/c"), (Rect{210.5f, 54, 10, 5}));  // centred on a fractional offset

    // An empty row measures to its padding; a single child with SpaceBetween sits at the start.
    WidgetHarness e;
    e.mount(flex::Column{}
                .child(flex::Row{}.padding(3, 2, 5, 7).keyed("empty"))
                .child(flex::Row{}
                           .width(layout::Size::fixed(100))
                           .justify(layout::Justify::SpaceBetween)
                           .keyed("between")
                           .child(box("only", 10, 10))),
            {0, 0, 300, 300});
    EXPECT_EQ(e.rect_of("w/empty").w, 8.0f);
    EXPECT_EQ(e.rect_of("w/empty").h, 9.0f);
    EXPECT_EQ(e.rect_of("w/between/only").x, 0.0f);
}

TEST(Containers, FillsGroupsAndRulesPaintTheirTokens) {
    WidgetHarness h;
    h.mount(group::Group{}
                .size(layout::Size::fixed(100), layout::Size::fixed(40))
                .child(flex::Column{}
                           .size(layout::Size::fill(1), layout::Size::fill(1))
                           .child(rule::Rule{}.size(layout::Size::fill(1), layout::Size::fixed(1)))
                           .child(rule::Rule{}.make_strong().size(layout::Size::fixed(30), layout::Size::fixed(1)))
                           .child(flex::Row{}.fill_background().size(layout::Size::fixed(8), layout::Size::fixed(4)))),
            {10, 20, 100, 40});
    h.paint();
    const std::vector<Fill> want{
        {{10, 20, 100, 40}, token(3)},                                                  // group background
        {{109, 20, 1, 40}, token(6)}, {{10, 59, 100, 1}, token(6)},                     // bottom-right frame
        {{10, 20, 100, 1}, token(5)}, {{10, 20, 1, 40}, token(5)},                      // top-left frame
        {{10, 20, 100, 1}, token(52)},                                                  // rule over the group
        {{10, 21, 30, 1}, token(80)},                                                   // strong rule
        {{10, 22, 8, 4}, token(3)},                                                     // filled row
    };
    EXPECT_EQ(h.fills(), want);
}

}  // namespace
}  // namespace kemu::ui::testing
