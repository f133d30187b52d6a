// The layout engine: packing, clipping, Big Slots, the memo, fitting one item and relieving a column, drop
// targets and renumbering.

#include <gtest/gtest.h>

#include "client/dock_model/layout.hpp"

namespace vandel::dock_model {
namespace {

// Fields without a parameter, such as floating, sized_by_user and scroll, keep the defaults of
// DockItem; a test that needs them sets them on the returned item.
DockItem panel(std::uint64_t n, std::uint64_t column, std::uint32_t order, float height, bool collapsed = false) {
    DockItem item;
    item.kind = DockKind::panel(n);
    item.column = column;
    item.order = order;
    item.height = height;
    item.collapsed = collapsed;
    return item;
}
// Builds on panel() for the shared fields and then replaces the kind, so the panel number 0 passed
// here does not survive.
DockItem container_item(std::uint8_t id, std::uint64_t column, std::uint32_t order, float height) {
    DockItem item = panel(0, column, order, height);
    item.kind = DockKind::container(id);
    return item;
}

// Two columns 184 wide, 300 high, starting at y 0.
const std::vector<Rect> two_columns{{0, 0, 184, 300}, {600, 0, 184, 300}};
// The second member, the tops, stays empty, so each column starts at the y of its own rect. Tests
// about a column that starts lower pass tops themselves.
Columns cols(const std::vector<Rect>& rects = two_columns) { return {rects, {}}; }

// Keeps the order of layout.visible, so a comparison with a list of rects checks the stacking
// order as well as the clipping.
std::vector<Rect> visible_rects(const DockLayout& layout) {
    std::vector<Rect> out;
    for (const auto& p : layout.visible) out.push_back(p.rect);
    return out;
}

TEST(DockLayoutEngine, ColumnsPackByOrderWithGapsAndClipToTheirSpan) {
    struct Case {
        const char* name;
        std::vector<DockItem> items;
        std::vector<Rect> visible;
        // Positions in items, not panel numbers.
        std::vector<std::size_t> cut_off;
        // The full stacked height, including what hangs over the bottom. A row with 0 here leaves
        // it unchecked.
        float used;
    };
    // Items stack with a gap of 8, and a collapsed one counts 18 whatever its height: 100 + 8 + 50
    // + 8 + 18 = 184. In the clipping row the second item starts at 258, so 42 of its 100 px show.
    // The third would start at 366, past the bottom at 300, and is cut off, yet it still counts in
    // used: 250 + 8 + 100 + 8 + 10 = 376.
    const Case cases[] = {
        {"heights 100, 50 and a collapsed item",
         {panel(0, 0, 0, 100), panel(1, 0, 1, 50), panel(2, 0, 2, 400, true)},
         {{0, 0, 184, 100}, {0, 108, 184, 50}, {0, 166, 184, 18}},
         {},
         184},
        {"an item of height 0 takes no room and no gap but is listed",
         {panel(0, 0, 0, 100), panel(1, 0, 1, 0), panel(2, 0, 2, 50)},
         {{0, 0, 184, 100}, {0, 108, 184, 0}, {0, 108, 184, 50}},
         {},
         158},
        {"equal orders keep the list's order; orders sort",
         {panel(0, 0, 5, 10), panel(1, 0, 1, 20), panel(2, 0, 1, 30)},
         {{0, 0, 184, 20}, {0, 28, 184, 30}, {0, 66, 184, 10}},
         {},
         76},
        {"an overhanging item is clipped, one starting at the bottom is cut off",
         {panel(0, 0, 0, 250), panel(1, 0, 1, 100), panel(2, 0, 2, 10)},
         {{0, 0, 184, 250}, {0, 258, 184, 42}},
         {2},
         376},
        {"a column number past the last lays out in the last column",
         {panel(0, 5, 0, 40)},
         {{600, 0, 184, 40}},
         {},
         0},
        {"a right Big Slot number without a slot lays out in the last column",
         {panel(0, right_big_slot, 0, 40)},
         {{600, 0, 184, 40}},
         {},
         0},
    };
    for (const auto& c : cases) {
        const auto layout = resolve_layout_slot(c.items, cols(), {});
        EXPECT_EQ(visible_rects(layout), c.visible) << c.name;
        EXPECT_EQ(layout.cut_off, c.cut_off) << c.name;
        ASSERT_EQ(layout.columns.size(), 2u) << c.name;
        // An item numbered past the last column is laid out in column 1, so its number cannot be
        // used as an index here.
        const auto& column = layout.columns[c.items[0].column >= 1 ? 1 : 0];
        if (c.used > 0) {
            EXPECT_EQ(column.used, c.used) << c.name;
        }
        EXPECT_EQ(column.available, 300) << c.name;
    }
    // The first case's occupied height equals its used height.
    const std::vector<DockItem> three{panel(0, 0, 0, 100), panel(1, 0, 1, 50), panel(2, 0, 2, 400, true)};
    // Free space is measured after the collapsed item is counted at 18 instead of 400, which
    // leaves 116.
    EXPECT_EQ(column_free_space(three, cols(), 0), 300 - 184);
}

// Items 1 and 2 stay out of the columns for different reasons: one has the hidden column number,
// the other floats although its column is still 0. Neither counts as cut off, so without columns
// only item 0 is listed there.
TEST(DockLayoutEngine, FloatingHiddenAndColumnlessItems) {
    std::vector<DockItem> items{panel(0, 0, 0, 100), panel(1, hidden_column, 0, 50), panel(2, 0, 1, 50)};
    items[2].floating = std::pair{10.0f, 10.0f};
    const auto layout = resolve_layout_slot(items, cols(), {});
    ASSERT_EQ(layout.placed.size(), 1u);
    EXPECT_EQ(layout.placed[0].item, 0u);

    // No columns: every docked item below 0x80000 is cut off, and there is no free space.
    const auto none = resolve_layout_slot(items, {}, {});
    EXPECT_EQ(none.cut_off, std::vector<std::size_t>{0});
    EXPECT_TRUE(none.placed.empty());
    EXPECT_EQ(column_free_space(items, {}, 0), 0);
}

TEST(DockLayoutEngine, TheLastItemOfABigSlotStretchesUnlessCollapsedOrSizedByTheUser) {
    // The first member is the left slot and the second the right one; nullopt means that side has
    // no slot.
    const BigSlots slot{std::nullopt, Rect{600, 0, 184, 300}};
    struct Case {
        bool sized, collapsed;
        float height;
    };
    // The same item of height 150 fills all 300 px, keeps its 150 once the user has sized it, or
    // shrinks to the 18 px title strip.
    for (const auto& c : {Case{false, false, 300}, Case{true, false, 150}, Case{false, true, 18}}) {
        auto map = panel(6, right_big_slot, 0, 150, c.collapsed);
        map.sized_by_user = c.sized;
        const auto layout = resolve_layout_slot(std::vector{map}, cols(), slot);
        ASSERT_EQ(layout.placed.size(), 1u);
        EXPECT_EQ(layout.placed[0].rect, (Rect{600, 0, 184, c.height})) << c.sized << c.collapsed;
    }
    // Below other items the stretch starts after them, and never goes below 18 px.
    const std::vector<DockItem> two{container_item(1, left_big_slot, 0, 290), container_item(2, left_big_slot, 1, 60)};
    // The second container starts at 290 + 8 = 298, which leaves 2 px of the slot. The floor of 18
    // wins, so its rect ends at 316, below the slot, and its own height of 60 plays no part.
    const auto layout = resolve_layout_slot(two, cols(), {Rect{0, 0, 184, 300}, std::nullopt});
    ASSERT_EQ(layout.placed.size(), 2u);
    EXPECT_EQ(layout.placed[1].rect, (Rect{0, 298, 184, 18}));
    EXPECT_EQ(layout.columns.size(), 2u);  // no column space for a Big Slot
}

// resolves() counts the real layout runs, so a count that stands still shows that the stored
// result was returned. Items, column rects, tops and Big Slots are all passed on every call; the
// test changes the items, the tops and the slots one at a time.
TEST(DockLayoutEngine, TheMemoResolvesOnlyWhenAnInputChanges) {
    LayoutMemo memo;
    std::vector<DockItem> items{panel(0, 0, 0, 100), panel(1, 1, 0, 50)};
    // Held as a copy, so the comparison below does not depend on what later calls do to the memo's
    // stored layout.
    const auto first = memo.resolve(items, two_columns, {}, {});
    EXPECT_EQ(memo.resolve(items, two_columns, {}, {}), first);
    EXPECT_EQ(memo.resolves(), 1u);

    items[1].scroll = 3;  // runtime content state counts too
    memo.resolve(items, two_columns, {}, {});
    EXPECT_EQ(memo.resolves(), 2u);
    memo.resolve(items, two_columns, {50.0f}, {});
    EXPECT_EQ(memo.resolves(), 3u);
    memo.resolve(items, two_columns, {50.0f}, {Rect{0, 0, 1, 1}, std::nullopt});
    EXPECT_EQ(memo.resolves(), 4u);
    // With a NaN among the inputs even a repeat of the same call misses the memo, so the two calls
    // below add two runs, from 4 to 6.
    items[0].height = std::nanf("");  // a NaN never compares equal
    memo.resolve(items, two_columns, {50.0f}, {Rect{0, 0, 1, 1}, std::nullopt});
    memo.resolve(items, two_columns, {50.0f}, {Rect{0, 0, 1, 1}, std::nullopt});
    EXPECT_EQ(memo.resolves(), 6u);
}

TEST(DockLayoutEngine, FittingOneItem) {
    // The columns an item may move to, in the order they are tried.
    const std::vector<std::size_t> try_right{1};
    struct Case {
        const char* name;
        std::vector<DockItem> items;
        bool may_move;
        // Holds the column to move to, the items to hide and the new height. An empty value means
        // that the item stays as it is.
        ItemFit expected;
    };
    // The item under test is the last in each list. In the shrinking row its column leaves 300 -
    // 200 - 8 = 92, above the minimum of 60. In the next row its own column leaves only 12, so it
    // moves and takes the 92 left beside the 200 px panel there. In the container row 150 + 8 +
    // 140 + 8 + 18 = 324 is too much; hiding item 1, the lower container, brings it to 176, so
    // item 0 stays.
    const Case cases[] = {
        {"an item that fits stays", {panel(0, 0, 0, 100), panel(1, 0, 1, 100)}, true, {}},
        {"moves whole to a column with room",
         {panel(0, 0, 0, 200), panel(1, 0, 1, 150)},
         true,
         {1, {}, std::nullopt}},
        {"shrinks to the room of its column when it may not move",
         {panel(0, 0, 0, 200), panel(1, 0, 1, 150)},
         false,
         {std::nullopt, {}, 92}},
        {"moves shrunk when only another column holds its floor",
         {panel(0, 0, 0, 280), panel(2, 1, 0, 200), panel(1, 0, 1, 150)},
         true,
         {1, {}, 92}},
        {"containers below make way for a collapsed item, bottom first",
         {container_item(1, 0, 0, 150), container_item(2, 0, 1, 140), panel(3, 0, 2, 100, true)},
         false,
         {std::nullopt, {1}, std::nullopt}},
        {"an item too large to fit anywhere with no containers to hide changes nothing",
         {panel(0, 0, 0, 290), panel(1, 0, 1, 200, true)},
         false,
         {}},
    };
    for (const auto& c : cases) {
        const std::size_t index = c.items.size() - 1;
        const float minimum = 60;
        EXPECT_EQ(fit_item_in(minimum, c.items, cols(), index, c.may_move, try_right), c.expected) << c.name;
    }
    // Hiding every container is still not enough: nothing is hidden.
    const std::vector<DockItem> tight{panel(0, 0, 0, 290), container_item(1, 0, 1, 50), panel(2, 0, 2, 100, true)};
    // Without the container the column would still need 290 + 8 + 18 = 316 of its 300 px. Hiding
    // is all or nothing, so a container is not given up for a fit that fails anyway.
    EXPECT_EQ(fit_item_in(60, tight, cols(), 2, false, try_right), ItemFit{});
    // A floating item or one in a Big Slot is never fitted.
    auto floating = tight;
    floating[2].floating = std::pair{0.0f, 0.0f};
    EXPECT_EQ(fit_item_in(60, floating, cols(), 2, false, try_right), ItemFit{});
}

TEST(DockLayoutEngine, RelievingAColumnKeepsThePinnedFixedAndPanelInvariants) {
    const std::vector<std::size_t> try_right{1};
    struct Case {
        const char* name;
        std::vector<DockItem> items;
        // One minimum for each item, at the same position as in items.
        std::vector<float> minimums;
        // The position in items of the one item that should be disturbed last, not its panel
        // number.
        std::optional<std::size_t> pinned;
        std::vector<std::size_t> fixed;
        // Lists resized items with their new height, then moved items with their new column, then
        // hidden items, all by position in items.
        ColumnFit expected;
    };
    // The two items need 200 + 8 + 150 = 358 of 300 px, so one of them has to go. In the shrinking
    // row the need is 358.5; the overflow of 58.5 is rounded up to 59, which takes 150.5 down to
    // 91.5. In the last row every height is already at its minimum. Hiding the container leaves
    // 458 px, still too much, but the panels stay.
    const Case cases[] = {
        {"a column that fits is left alone", {panel(0, 0, 0, 100)}, {60}, {}, {}, {}},
        {"the bottom item moves to a column with room",
         {panel(0, 0, 0, 200), panel(1, 0, 1, 150)},
         {60, 60},
         {},
         {},
         {{}, {{1, 1}}, {}}},
        {"a pinned bottom item stays and the one above it moves",
         {panel(0, 0, 0, 200), panel(1, 0, 1, 150)},
         {60, 60},
         1,
         {},
         {{}, {{0, 1}}, {}}},
        {"fixed items never move; they shrink by at most the overflow, rounded up, to their minimum",
         {panel(0, 0, 0, 200), panel(1, 0, 1, 150.5f)},
         {60, 60},
         {},
         {0, 1},
         {{{1, 91.5f}}, {}, {}}},
        {"shrinking stops at the minimum, then containers hide but panels never do",
         {panel(0, 0, 0, 250), container_item(2, 0, 1, 80), panel(1, 0, 2, 200)},
         {250, 80, 200},
         {},
         {0, 1, 2},
         {{}, {}, {1}}},
    };
    // The right column is full in the fixed cases so nothing can move there.
    for (const auto& c : cases) {
        auto items = c.items;
        EXPECT_EQ(fit_column_pinned(items, cols(), 0, c.minimums, c.pinned, c.fixed, try_right), c.expected) << c.name;
    }
    // The pinned item never hides, even as a container.
    const std::vector<DockItem> pinned_box{panel(0, 0, 0, 250), container_item(2, 0, 1, 80)};
    const std::vector<float> mins{250, 80};
    // The need is 250 + 8 + 80 = 338 px, both items are at their minimum and there is no column to
    // try, so only hiding would help. The pin rules that out and the overflow stays.
    EXPECT_TRUE(fit_column_pinned(pinned_box, cols(), 0, mins, 1, {}, {}).hidden.empty());
    // Column 2 is past the last one, so there is nothing to relieve.
    EXPECT_EQ(fit_column_pinned(pinned_box, cols(), 2, mins, {}, {}, {}), ColumnFit{});
}

// The columns of a 984 x 648 window (the client's own size) and of a taller one, 1280 x 900. Under a right Big
// Slot 120 px high the right column starts 8 px below it; under a taller one it starts lower.
const std::vector<Rect> small_window{{8, 32, 184, 608}, {792, 32, 184, 608}};
const std::vector<Rect> tall_window{{8, 32, 184, 860}, {1088, 32, 184, 860}};
// The y at which each column's items start; the rect's bottom stays where it was. In the small
// window the bottom is 640, so a top of 160 leaves the right column 480 px, and a top of 340
// leaves 300.
const std::vector<float> below_big_slot{32, 160}, below_tall_big_slot{32, 340};

// What still overflows a relieved column: moved where the items may shrink to take it, else hidden, in the
// groups' order; nothing is left cut short at the column's bottom.
TEST(DockLayoutEngine, WhatStillOverflowsMovesWhereItemsMayShrinkOrIsHidden) {
    const std::vector<std::size_t> to_left{0};
    // The right column's fixed panels: vitals, map view, equipment and loot, items 0 to 3.
    const auto right_side = [](std::vector<DockItem> more) {
        // These four need 62 + 152 + 224 + 62 and three gaps, 524 px. Further items are appended,
        // so their positions start at 4, and minimums, pinned and expected all count on that.
        std::vector<DockItem> items{panel(10, 1, 0, 62), panel(6, 1, 1, 152), panel(7, 1, 2, 224), panel(8, 1, 3, 62)};
        items.insert(items.end(), more.begin(), more.end());
        return items;
    };
    const std::vector<std::size_t> four_fixed{0, 1, 2, 3};
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        std::vector<float> tops;
        std::vector<DockItem> items;
        std::vector<float> minimums;
        std::vector<std::size_t> fixed;
        std::optional<std::size_t> pinned;
        // Whether the pinned item may change columns; when false it can still be hidden.
        bool pinned_moves;
        ColumnFit expected;
    };
    // In the second row the left column needs 307 + 8 + 200 = 515 of 608 px, so the battle list's
    // 60 fits as it is and makes it 583. The loot panel then brings 653, 45 too many, and item 6
    // shrinks from 200 to 155. In the third row the left side would need 681: item 8 gives 30,
    // item 7 is at its minimum and item 6 gives the other 43. In the last row 22 px are free on
    // the left, enough for a strip of 18 although the item's minimum is 60.
    const Case cases[] = {
        {"a column that fits is left alone: the taller window holds the right side",
         tall_window,
         {},
         right_side({panel(2, 1, 4, 150), panel(0, 0, 0, 307), panel(1, 0, 1, 200)}),
         {62, 152, 224, 62, 60, 60, 60},
         four_fixed,
         {},
         true,
         {}},
        {"under a Big Slot the battle list moves left as it is, then the loot panel, for which the VIP list shrinks",
         small_window,
         below_big_slot,
         right_side({panel(2, 1, 4, 60), panel(0, 0, 0, 307), panel(1, 0, 1, 200)}),
         {62, 152, 224, 62, 60, 60, 60},
         four_fixed,
         {},
         true,
         {{{6, 155}}, {{4, 0}, {3, 0}}, {}}},
        {"a pinned window stays and the battle list above it moves, the panels there shrinking bottom first",
         small_window,
         {},
         right_side({panel(2, 1, 4, 60), container_item(3, 1, 5, 70), panel(0, 0, 0, 307), panel(1, 0, 1, 200),
                     panel(9, 0, 2, 90)}),
         {62, 152, 224, 62, 60, 58, 200, 200, 60},
         four_fixed,
         5,
         true,
         {{{8, 60}, {6, 264}}, {{4, 0}}, {}}},
        {"the pinned window moves where the items shrink once nothing else can, itself first",
         small_window,
         {},
         right_side({container_item(3, 1, 4, 92), panel(0, 0, 0, 400), panel(1, 0, 1, 200)}),
         {62, 152, 224, 62, 58, 60, 60},
         four_fixed,
         4,
         true,
         {{{4, 58}, {6, 134}}, {{4, 0}}, {}}},
        {"a pinned window that may not move stays: the loot panel goes, the VIP list shrinking for it",
         small_window,
         {},
         right_side({container_item(3, 1, 4, 92), panel(0, 0, 0, 400), panel(1, 0, 1, 200)}),
         {62, 152, 224, 62, 58, 60, 60},
         four_fixed,
         4,
         false,
         {{{6, 130}}, {{3, 0}}, {}}},
        {"with no room anywhere the other windows hide first, then the pinned one",
         small_window,
         below_big_slot,
         {panel(10, 1, 0, 62), panel(7, 1, 1, 224), container_item(7, 1, 2, 100), panel(8, 1, 3, 62),
          panel(2, 1, 4, 60), container_item(9, 1, 5, 58), panel(0, 0, 0, 300), panel(1, 0, 1, 300)},
         {62, 224, 58, 62, 60, 58, 300, 300},
         {0, 1, 3},
         5,
         true,
         {{}, {}, {2, 5}}},
        {"then the other panels, bottom first, and the fixed ones last",
         small_window,
         below_tall_big_slot,
         {panel(10, 1, 0, 62), panel(7, 1, 1, 224), panel(8, 1, 2, 62), panel(3, 1, 3, 60), panel(2, 1, 4, 60),
          panel(0, 0, 0, 300), panel(1, 0, 1, 300)},
         {62, 224, 62, 60, 60, 300, 300},
         {0, 1, 2},
         {},
         true,
         {{}, {}, {4, 3, 2}}},
        {"a collapsed item needs only its title strip where it goes",
         small_window,
         below_big_slot,
         right_side({panel(2, 1, 4, 150, true), panel(0, 0, 0, 300), panel(1, 0, 1, 270)}),
         {62, 152, 224, 62, 60, 300, 270},
         four_fixed,
         {},
         true,
         {{}, {{4, 0}}, {3}}},
    };
    for (const auto& c : cases) {
        // Column 1, the right one, is relieved; the left column changes only to take what moves.
        const auto fit = fit_overflow(c.items, {c.rects, c.tops}, 1, c.minimums, c.pinned, c.pinned_moves, c.fixed,
                                      to_left);
        EXPECT_EQ(fit, c.expected) << c.name;
        // Applied, both columns fit: nothing stands cut short at a column's bottom.
        auto after = c.items;
        for (const auto& [i, h] : fit.resized) after[i].height = h;
        // Order 99 puts a moved item below everything already in its new column, and several moved
        // items keep their list order.
        for (const auto& [i, t] : fit.moved) after[i].column = t, after[i].order = 99;
        // A height of 0 takes neither room nor gap. The collapsed flag has to go too, because a
        // collapsed item would still take 18 px.
        for (const auto i : fit.hidden) after[i].height = 0, after[i].collapsed = false;
        const auto layout = resolve_layout_slot(after, {c.rects, c.tops}, {});
        EXPECT_TRUE(layout.cut_off.empty()) << c.name;
        // Checks both columns, so relieving the right one must not overfill the left.
        for (const auto& column : layout.columns) EXPECT_LE(column.used, column.available) << c.name;
    }
    // No columns, or a column past the last: nothing to do.
    const auto items = right_side({});
    EXPECT_EQ(fit_overflow(items, {}, 0, {}, {}, true, {}, to_left), ColumnFit{});
    EXPECT_EQ(fit_overflow(items, {small_window, below_big_slot}, 2, {}, {}, true, {}, to_left), ColumnFit{});
}

TEST(DockLayoutEngine, DropTargetsAndRenumbering) {
    std::vector<DockItem> items{panel(0, 0, 0, 100), panel(1, 0, 1, 100)};
    const auto layout = resolve_layout_slot(items, cols(), {});
    struct Case {
        float x, y;
        std::optional<std::pair<std::size_t, std::uint32_t>> target;
    };
    // The items span 0 to 100 and 108 to 208, so their middles lie at 50 and 158. The result is a
    // column and a slot, the number of items that come before the drop. An x of 300 lies between
    // the first column's edge at 184 and the second's start at 600.
    const Case cases[] = {
        {10, 49, std::pair{std::size_t{0}, 0u}},   // above the first item's middle
        {10, 51, std::pair{std::size_t{0}, 1u}},   // below it
        {10, 290, std::pair{std::size_t{0}, 2u}},  // below the last item's middle
        {700, 5, std::pair{std::size_t{1}, 0u}},   // the empty column
        {300, 5, std::nullopt},                    // between columns
    };
    for (const auto& c : cases) EXPECT_EQ(drop_target(c.x, c.y, layout, two_columns, items), c.target) << c.x << "," << c.y;

    // Insert between two items with dense orders; a slot past the end appends.
    std::vector<DockItem> column{panel(0, 0, 3, 10), panel(1, 0, 7, 10), panel(2, 1, 0, 10)};
    // Item 2 goes to column 0, slot 1. The items already there, with orders 3 and 7, become 0 and
    // 2 to leave 1 free.
    renumber_for_insert(column, 2, 0, 1);
    EXPECT_EQ(column[0].order, 0u);
    EXPECT_EQ(column[2].order, 1u);
    EXPECT_EQ(column[1].order, 2u);
    EXPECT_EQ(column[2].column, 0u);
    // The slot counts without the moved item: items 2 and 1 close up to 0 and 1, and item 0
    // follows at 2 instead of keeping 99.
    renumber_for_insert(column, 0, 0, 99);
    EXPECT_EQ(column[0].order, 2u);
    EXPECT_EQ(column[1].order, 1u);
    EXPECT_EQ(column[2].order, 0u);
}

}  // namespace
}  // namespace vandel::dock_model
