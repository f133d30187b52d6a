#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <tuple>
#include <string>
#include <type_traits>

#include "graphics/hud_layout.hpp"

namespace kemu::graphics {
namespace {

// The layout is a plain value: copying it never touches the heap, and the function builds nothing else.
static_assert(std::is_trivially_copyable_v<HudLayout>);

std::string show(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) + ", " +
           std::to_string(r.h) + ")";
}

struct Expect {
    const char* what;
    Rect got;
    Rect want;
};

void check(std::initializer_list<Expect> list) {
    for (const Expect& e : list) EXPECT_EQ(e.got, e.want) << e.what << ": " << show(e.got) << " vs " << show(e.want);
}

TEST(HudLayout, PlacesEveryRegionForTheDefaultStrips) {
    struct Case {
        std::uint64_t left_cols, right_cols;
        float width, height, console;
        Rect map, top_bar, console_rect, footer, anchor, left, right;
        float top_menu_width;
    };
    const Case cases[] = {
        // A common window.
        {1, 1, 1280, 800, 150, {200, 59, 880, 575}, {200, 32, 880, 19}, {200, 642, 880, 150}, {400, 590, 480, 40},
         {640, 634, 0, 0}, {8, 32, 184, 760}, {1088, 32, 184, 760}, 1280},
        // Zero columns lay out as one.
        {0, 0, 1280, 800, 150, {200, 59, 880, 575}, {200, 32, 880, 19}, {200, 642, 880, 150}, {400, 590, 480, 40},
         {640, 634, 0, 0}, {8, 32, 184, 760}, {1088, 32, 184, 760}, 1280},
        // Below the minimum size: the layout extends to 640 x 391; the console takes what the map leaves.
        {1, 1, 300, 200, 500, {200, 59, 240, 120}, {200, 32, 240, 19}, {200, 187, 240, 196}, {208, 135, 224, 40},
         {320, 179, 0, 0}, {8, 32, 184, 351}, {448, 32, 184, 351}, 640},
        // A console wish under 90 gets 90.
        {1, 1, 1280, 800, 10, {200, 59, 880, 635}, {200, 32, 880, 19}, {200, 702, 880, 90}, {400, 650, 480, 40},
         {640, 694, 0, 0}, {8, 32, 184, 760}, {1088, 32, 184, 760}, 1280},
        // Two columns a side.
        {2, 2, 1600, 900, 150, {392, 59, 816, 675}, {392, 32, 816, 19}, {392, 742, 816, 150}, {560, 690, 480, 40},
         {800, 734, 0, 0}, {8, 32, 184, 860}, {1408, 32, 184, 860}, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " cols " + std::to_string(c.left_cols));
        const HudLayout l = hud_layout_strips(c.left_cols, c.right_cols, HudStrips{}, c.width, c.height, c.console);
        check({{"map", l.map, c.map},
               {"top bar", l.top_bar, c.top_bar},
               {"console", l.console, c.console_rect},
               {"footer", l.footer, c.footer},
               {"anchor", l.bar_anchor, c.anchor},
               {"left", l.left, c.left},
               {"right", l.right, c.right},
               {"top menu", l.top_menu, Rect{0, 0, c.top_menu_width, 24}}});
        EXPECT_EQ(l.left_cols, std::max<std::uint64_t>(c.left_cols, 1));
        EXPECT_EQ(l.right_cols, std::max<std::uint64_t>(c.right_cols, 1));
        EXPECT_EQ(l.scale, 1.0f);
        for (std::size_t k = 0; k < kActionBarSlots; ++k) EXPECT_FALSE(l.bars[k] || l.bar_cells[k] || l.bar_buttons[k]);
    }
}

TEST(HudLayout, ConsoleStopsWhereTheMapWouldShrinkBelowItsMinimum) {
    // Available height for 1280 x 800: 800 - 8 - 32 - 19 - 8 - 8 - 120 = 605.
    const HudLayout l = hud_layout_strips(1, 1, HudStrips{}, 1280, 800, 5000);
    EXPECT_EQ(l.console, (Rect{200, 187, 880, 605}));
    EXPECT_EQ(l.map.h, 120.0f);
}

TEST(HudLayout, PlacesActionBarsCellsAndButtonsOnEverySide) {
    const HudStrips three{.bottom_bars = 3, .left_bars = 3, .right_bars = 3};
    const HudStrips five{.bottom_bars = 5, .left_bars = 5, .right_bars = 5};
    for (const HudStrips& strips : {three, five}) {
        const HudLayout l = hud_layout_strips(1, 1, strips, 1600, 900, 150);
        check({{"map", l.map, {320, 59, 960, 555}},
               {"console", l.console, {200, 742, 1200, 150}},
               {"bottom 0", *l.bars[0], {200, 614, 1200, 40}},
               {"bottom 0 cells", *l.bar_cells[0], {584, 616, 432, 36}},
               {"bottom 0 button", *l.bar_buttons[0], {1385, 627, 13, 13}},
               {"bottom 2", *l.bars[2], {200, 694, 1200, 40}},
               {"anchor", l.bar_anchor, *l.bar_cells[0]},
               {"left 0", *l.bars[3], {200, 59, 40, 555}},
               {"left 0 cells", *l.bar_cells[3], {202, 120.5f, 36, 432}},
               {"left 0 button", *l.bar_buttons[3], {213, 599, 13, 13}},
               {"left 2", *l.bars[5], {280, 59, 40, 555}},
               {"right 0", *l.bars[6], {1280, 59, 40, 555}},
               {"right 2 button", *l.bar_buttons[8], {1373, 599, 13, 13}},
               {"footer", l.footer, {560, 570, 480, 40}}});
    }
    // Only the bars that exist are present, with all three of their entries.
    const HudLayout some = hud_layout_strips(1, 1, {.bottom_bars = 1, .left_bars = 0, .right_bars = 2}, 1600, 900, 150);
    const bool present[kActionBarSlots] = {true, false, false, false, false, false, true, true, false};
    for (std::size_t k = 0; k < kActionBarSlots; ++k) {
        EXPECT_EQ(some.bars[k].has_value(), present[k]) << k;
        EXPECT_EQ(some.bar_cells[k].has_value(), present[k]) << k;
        EXPECT_EQ(some.bar_buttons[k].has_value(), present[k]) << k;
    }
}

// The cells grow with the text size (the client gives their side): every bar is 4 px thicker than its cells, the
// map gives up what the bars take, twelve cells still fit, and the lock button stays across the bar's middle. A
// side under 36 px (or none) lays out as 36.
TEST(HudLayout, LargerCellsMakeEveryBarThickerByAsMuch) {
    HudStrips grown{.bottom_bars = 1, .left_bars = 1, .right_bars = 1};
    grown.bar_cell = 41;
    const HudLayout usual = hud_layout_strips(1, 1, {.bottom_bars = 1, .left_bars = 1, .right_bars = 1}, 1600, 900, 150);
    const HudLayout l = hud_layout_strips(1, 1, grown, 1600, 900, 150);
    check({{"map", l.map, {usual.map.x + 5, usual.map.y, usual.map.w - 10, usual.map.h - 5}},
           {"bottom 0", *l.bars[0], {200, l.map.y + l.map.h, 1200, 45}},
           {"bottom 0 cells", *l.bar_cells[0], {200 + (1200 - 492) / 2.0f, l.map.y + l.map.h + 2, 492, 41}},
           {"bottom 0 button", *l.bar_buttons[0], {1385, l.map.y + l.map.h + 16, 13, 13}},
           {"left 0", *l.bars[3], {200, l.map.y, 45, l.map.h}},
           {"left 0 cells", *l.bar_cells[3], {202, l.map.y + (l.map.h - 492) / 2, 41, 492}},
           {"left 0 button", *l.bar_buttons[3], {216, l.map.y + l.map.h - 15, 13, 13}}});
    EXPECT_EQ(hud_min_width(1, 1, grown), hud_min_width(1, 1, {.left_bars = 1, .right_bars = 1}) + 10);
    for (const float small : {30.0f, std::numeric_limits<float>::quiet_NaN()}) {
        HudStrips odd{.bottom_bars = 1};
        odd.bar_cell = small;
        EXPECT_EQ(hud_layout_strips(1, 1, odd, 1600, 900, 150).bars[0]->h, 40) << small;
    }
}

TEST(HudLayout, CellStripsAreCentredAndCappedAtTwelveCells) {
    // A tall side bar holds at most 432 px of cells, centred along it.
    HudLayout l = hud_layout_strips(1, 1, {.left_bars = 1}, 1280, 800, 150);
    EXPECT_EQ(*l.bar_cells[3], (Rect{202, 59 + (575 - 432) / 2.0f, 36, 432}));
    // The narrowest bottom bar (240 px at the minimum width) leaves 206 px of cells.
    l = hud_layout_strips(1, 1, {.bottom_bars = 1}, 100, 100, 90);
    EXPECT_EQ(*l.bars[0], (Rect{200, 285, 240, 40}));
    EXPECT_EQ(*l.bar_cells[0], (Rect{217, 287, 206, 36}));
}

TEST(HudLayout, TopStripsMoveEverythingBelowThem) {
    // A hidden top menu and two started pairs of skill rows (23 + 2 x 19 = 61 px top bar).
    const HudLayout l = hud_layout_strips(1, 1, {.top_bar_height = 61, .top_menu_height = 0}, 1280, 800, 150);
    check({{"top menu", l.top_menu, {0, 0, 1280, 0}},
           {"top bar", l.top_bar, {200, 8, 880, 61}},
           {"map", l.map, {200, 77, 880, 557}},
           {"left", l.left, {8, 8, 184, 784}}});
}

TEST(HudLayout, NonFiniteSizesLayOutAsTheSmallestWindow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const HudLayout smallest = hud_layout_strips(1, 1, HudStrips{}, 0, 0, 90);
    for (const auto& [w, h, console] : {std::tuple{nan, nan, nan}, std::tuple{inf, -inf, inf}, std::tuple{0.0f, 0.0f, nan}}) {
        const HudLayout l = hud_layout_strips(1, 1, HudStrips{}, w, h, console);
        EXPECT_EQ(l.map, smallest.map);
        EXPECT_EQ(l.console, smallest.console);
        EXPECT_EQ(l.right, smallest.right);
    }
}

TEST(HudLayout, ColumnQueriesStepTowardsTheCentreAndSnap) {
    HudLayout l = hud_layout_strips(2, 2, HudStrips{}, 1600, 900, 150);
    check({{"left 1", l.left_column(1), {200, 32, 184, 860}},
           {"right 1", l.right_column(1), {1216, 32, 184, 860}},
           {"left 0", l.left_column(0), l.left}});
    l.scale = 1.25f;
    EXPECT_EQ(l.left_column(0), (Rect{10, 40, 230, 1075}));
    // 0.1 x 3 lands just under 0.3: the tolerance keeps whole values whole.
    l.left = {8, 0.1f, 184, 10};
    l.scale = 10.0f;
    EXPECT_EQ(l.left_column(0), (Rect{80, 1, 1840, 100}));
}

TEST(HudLayout, MinimumWidthMatchesTheLayoutsOwnMinimum) {
    const HudStrips none{};
    const HudStrips sides{.left_bars = 3, .right_bars = 3};
    EXPECT_EQ(hud_min_width(0, 0, none), 272.0f);
    EXPECT_EQ(hud_min_width(1, 1, none), 640.0f);
    EXPECT_EQ(hud_min_width(3, 3, sides), 1648.0f);
    EXPECT_EQ(hud_min_width(1, 1, {.left_bars = 9}), 760.0f);
    // At the minimum width the map is exactly 240 px wide; one pixel less would extend the layout.
    for (std::uint64_t cols : {1, 2, 3}) {
        const float w = hud_min_width(cols, cols, sides);
        const HudLayout l = hud_layout_strips(cols, cols, sides, w, 900, 150);
        EXPECT_EQ(l.map.w, 240.0f) << cols;
        EXPECT_EQ(l.top_menu.w, w);
        EXPECT_EQ(hud_layout_strips(cols, cols, sides, w - 1, 900, 150).top_menu.w, w);
    }
}

TEST(HudLayout, BarFillIsClampedAndSafeForAnEmptyMaximum) {
    struct Case {
        std::uint32_t value, maximum;
        float fraction;
    };
    for (const Case& c : {Case{5, 0, 0.0f}, Case{50, 40, 1.0f}, Case{10, 40, 0.25f}, Case{0, 40, 0.0f},
                          Case{0xFFFFFFFF, 0xFFFFFFFF, 1.0f}}) {
        EXPECT_EQ(bar_fill_fraction(c.value, c.maximum), c.fraction) << c.value << "/" << c.maximum;
    }
}

}  // namespace
}  // namespace kemu::graphics
