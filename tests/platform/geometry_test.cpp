/*
 * Checks the pure parts of window set-up: the text record a window's geometry is stored in, the
 * test that drops a position no monitor shows, the attributes a window is created with and the
 * drawn icon. They form a path: decoded geometry is turned into attributes, and encode writes the
 * record that decode reads back. Most checks are tables of named cases, and the name is printed
 * when a case fails.
 */
#include <gtest/gtest.h>

#include "platform/geometry.hpp"
#include "platform/window.hpp"

namespace kemu::platform {
namespace {

// Width and height are required, so an unreadable one gives no geometry at all, while an
// unreadable x or y costs only the position. The limits are those of 32 bits: 4294967296 is 2^32,
// one past the largest unsigned size, and 2147483648 is 2^31, one past the largest signed
// coordinate.
TEST(WindowGeometryDecode, ReadsTheRecordByItsRules) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<WindowGeometry> expected;
    };
    const Case cases[] = {
        {"small sizes are raised to the minimum", "width=640\nheight=480\n", WindowGeometry{std::nullopt, 800, 640, false}},
        {"no width, no geometry", "height=700\n", std::nullopt},
        {"a position needs both coordinates", "width=1000\nheight=700\nx=-8\nmaximized=1\n",
         WindowGeometry{std::nullopt, 1000, 700, true}},
        {"spaces, CRLF and a last line without line end", "  width = 1200 \r\nheight=800",
         WindowGeometry{std::nullopt, 1200, 800, false}},
        {"a bad later line unsets the key", "width=1000\nwidth=abc\nheight=700\n", std::nullopt},
        {"a negative size does not read", "width=-5\nheight=700\n", std::nullopt},
        {"plus signs read", "width=+900\nheight=700\nx=+5\ny=-7\n", WindowGeometry{WindowPosition{5, -7}, 900, 700, false}},
        {"the last good line wins", "width=900\nwidth=1100\nheight=700\n", WindowGeometry{std::nullopt, 1100, 700, false}},
        {"only exactly 1 maximizes", "width=900\nheight=700\nmaximized=true\n", WindowGeometry{std::nullopt, 900, 700, false}},
        {"01 does not maximize", "width=900\nheight=700\nmaximized=01\n", WindowGeometry{std::nullopt, 900, 700, false}},
        {"keys are case-sensitive", "Width=900\nheight=700\n", std::nullopt},
        {"a lone sign does not read", "width=900\nheight=700\nx=-\ny=1\n", WindowGeometry{std::nullopt, 900, 700, false}},
        {"out of range does not read", "width=4294967296\nheight=700\n", std::nullopt},
        {"x out of i32 range drops the position", "width=900\nheight=700\nx=2147483648\ny=1\n",
         WindowGeometry{std::nullopt, 900, 700, false}},
        {"lines without = and unknown keys are skipped", "junk\nfoo=1\nwidth=900\nheight=700\nx=3\ny=4\n",
         WindowGeometry{WindowPosition{3, 4}, 900, 700, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowGeometry::decode(c.text), c.expected) << c.name;
}

TEST(WindowGeometryEncode, WritesFiveLinesWithAPositionAndRoundTrips) {
    const WindowGeometry g{WindowPosition{-10, 20}, 1024, 768, false};
    EXPECT_EQ(WindowGeometry::encode(g), "width=1024\nheight=768\nx=-10\ny=20\nmaximized=0\n");
    EXPECT_EQ(WindowGeometry::decode(WindowGeometry::encode(g)), g);

    // Without a position the x and y lines are left out rather than written as zero, which would
    // read back as a real position at the corner.
    const WindowGeometry no_position{std::nullopt, 1300, 900, true};
    EXPECT_EQ(WindowGeometry::encode(no_position), "width=1300\nheight=900\nmaximized=1\n");
    EXPECT_EQ(WindowGeometry::decode(WindowGeometry::encode(no_position)), no_position);
}

// The tested strip is as wide as the window and 32 rows high from its top. At y = -32 it covers
// rows -32 to -1 and misses the screen; at -31 its last row is row 0. Likewise a 1000 wide window
// at x = -1000 ends at column -1, and at -999 it reaches column 0. On the right, 1920 + 1280 =
// 3200 is the first column past both monitors.
TEST(PositionOnMonitors, KeepsAPositionWhoseTopStripTouchesAMonitor) {
    const MonitorRect monitors[] = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* name;
        WindowPosition position;
        bool kept;
    };
    const Case cases[] = {
        {"inside the first monitor", {100, 100}, true},
        {"on the second monitor", {2000, 50}, true},
        {"mostly below the screen, top strip still visible", {100, 1050}, true},
        {"top strip just below the bottom edge", {100, 1080}, false},
        {"top strip just above the top edge", {100, -32}, false},
        {"one row of the strip visible", {100, -31}, true},
        {"entirely left of every monitor", {-1000, 100}, false},
        {"one column overlapping on the left", {-999, 100}, true},
        {"right of every monitor", {3200, 100}, false},
        {"a monitor that is no longer connected", {5000, 5000}, false},
    };
    for (const auto& c : cases) {
        const auto got = position_on_monitors(c.position, 1000, 700, monitors);
        EXPECT_EQ(got.has_value(), c.kept) << c.name;
        // A kept position comes back as it was given, not moved further into view.
        if (got) {
            EXPECT_EQ(*got, c.position) << c.name;
        }
    }
    // No monitors known: nothing to test against, the position stays.
    EXPECT_EQ(position_on_monitors({-5000, -5000}, 1000, 700, {}), (WindowPosition{-5000, -5000}));
}

// The monitor's right edge is 2147483000 + 4000000000 = 6147483000. Wrapped to 32 bits that would
// be 1852515704, left of the monitor's own left edge, and the first window, 647 pixels inside,
// would be taken for one outside. The sums therefore need a wider type.
TEST(PositionOnMonitors, SumsDoNotOverflowAtTheEdgesOfTheRange) {
    const MonitorRect monitors[] = {{2147483000, 2147483000, 4000000000u, 4000000000u}};
    EXPECT_TRUE(position_on_monitors({2147483647, 2147483647}, 4000000000u, 1, monitors));
    // The lowest 32-bit value is written as a subtraction because 2147483648 by itself does not
    // fit an int.
    EXPECT_FALSE(position_on_monitors({-2147483647 - 1, -2147483647 - 1}, 100, 1, monitors));
}

// A logical size is scaled by the display's factor and a physical one is not, so a saved size
// comes back pixel for pixel. The variant comparison fails if the kind is wrong even when the
// numbers match.
TEST(WindowAttributes, DefaultSizeIsLogicalAndASavedOneIsPhysical) {
    const auto fresh = window_attributes(std::nullopt, false);
    EXPECT_EQ(fresh.title, "Vandel");
    EXPECT_EQ(fresh.min_inner_size, (PhysicalSize{800, 640}));
    EXPECT_EQ(fresh.inner_size, (std::variant<LogicalSize, PhysicalSize>{LogicalSize{984, 648}}));
    EXPECT_FALSE(fresh.position);
    // 32 by 32 pixels of four bytes each, 4096 in all.
    EXPECT_EQ(fresh.icon_rgba.size(), 32u * 32u * 4u);

    const auto saved = window_attributes(WindowGeometry{WindowPosition{-10, 20}, 1024, 768, true}, true);
    EXPECT_EQ(saved.inner_size, (std::variant<LogicalSize, PhysicalSize>{PhysicalSize{1024, 768}}));
    EXPECT_EQ(saved.position, (WindowPosition{-10, 20}));
    EXPECT_TRUE(saved.maximized);
    // Comes from the second argument; the geometry record has no fullscreen field.
    EXPECT_TRUE(saved.fullscreen);
}

// Samples single pixels at the borders between the shapes, so a shift of one row or column shows
// up.
TEST(WindowIcon, DrawsTheShieldRimFieldAndCross) {
    const auto icon = window_icon();
    // Rows and columns run from 0 to 31, stored row by row: pixel (5, 3) starts at byte (5 * 32 +
    // 3) * 4 = 652. The bytes become ints so that a failure prints numbers.
    const auto px = [&](int row, int col) {
        const auto* p = &icon[static_cast<std::size_t>((row * 32 + col) * 4)];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<int, 4> clear{0, 0, 0, 0};
    const std::array<int, 4> gold{212, 170, 62, 255};
    const std::array<int, 4> red{128, 20, 28, 255};
    const std::array<int, 4> grey{224, 228, 236, 255};
    EXPECT_EQ(px(0, 15), clear);   // above the shield
    EXPECT_EQ(px(31, 15), clear);  // below the point
    EXPECT_EQ(px(5, 2), clear);    // outside the silhouette (d = 14)
    EXPECT_EQ(px(2, 15), gold);    // the top rim
    EXPECT_EQ(px(5, 3), gold);     // the side rim (d = 12 = b - 1)
    EXPECT_EQ(px(5, 10), red);     // field above the cross
    EXPECT_EQ(px(6, 15), grey);    // vertical bar, both middle columns
    EXPECT_EQ(px(6, 16), grey);
    // Column 11 lies |2 * 11 - 31| = 9 half-columns from the middle, which falls between columns
    // 15 and 16; column 10 lies 11 away and is already outside the bar.
    EXPECT_EQ(px(11, 11), grey);   // horizontal bar: e = 9
    EXPECT_EQ(px(11, 10), red);    // e = 11 is field
    EXPECT_EQ(px(26, 15), red);    // below the cross
    EXPECT_EQ(px(27, 15), gold);   // inner half-width 0: all rim
    EXPECT_EQ(px(29, 15), clear);  // b(29) = 0
    // Left-right symmetric.
    for (int row = 0; row < 32; ++row) {
        // Column 0 pairs with 31 and 15 with 16; the width is even, so no column is left without a
        // partner.
        for (int col = 0; col < 16; ++col) EXPECT_EQ(px(row, col), px(row, 31 - col)) << row << "," << col;
    }
}

}  // namespace
}  // namespace kemu::platform
