// Colours and rectangles: the sRGB table, the two 8-bit palettes, float equality of rectangles, and which
// points a rectangle holds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "graphics/color.hpp"

namespace kemu::graphics {
namespace {

// Exact values hold the table at its ends and on both sides of the switch from straight line to
// power curve. The palette test below takes its expected colours from the same table, so a wrong
// entry that slips through here would go unnoticed there too.
TEST(Color, Srgb8ConvertsThroughTheTableAndPassesAlphaThrough) {
    const auto& t = srgb_to_linear_table();
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[255], 1.0f);
    EXPECT_EQ(t[10], 10.0f / 255.0f / 12.92f);  // the linear segment ends at 0.04045
    // 11 / 255 is about 0.0431, the first byte above the limit, while 10 / 255 is about 0.0392.
    // The comparison is exact, so the table has to be computed to the same float result as this
    // expression.
    EXPECT_EQ(t[11], std::pow((11.0f / 255.0f + 0.055f) / 1.055f, 2.4f));
    EXPECT_NEAR(t[128], 0.2158605f, 1e-6);
    // Strictly rising: no two byte values may share a linear value.
    for (std::size_t i = 1; i < 256; ++i) EXPECT_LT(t[i - 1], t[i]);

    EXPECT_EQ(Color::from_srgb8(0, 0, 0, 0.25f), (Color{0, 0, 0, 0.25f}));
    EXPECT_EQ(Color::from_srgb8(255, 255, 255, 0.5f), (Color{1, 1, 1, 0.5f}));
    // Three different channel values, so a swap of green with red or blue would show.
    EXPECT_EQ(Color::from_srgb8(11, 128, 10, 1).g, t[128]);
}

TEST(Color, TextAndMinimapPalettes) {
    const auto& t = srgb_to_linear_table();
    struct Case {
        Color got;
        Color want;
    };
    // Indices 0 to 215 are base-6 digits for red, green and blue, each level being 51 in sRGB: 100
    // = 2 x 36 + 4 x 6 + 4 gives bytes 102, 204, 204. From 216 up, text is black with the alpha it
    // was given, but the minimap is fully transparent, as it also is at index 0.
    const std::vector<Case> cases = {
        {Color::from_text8(215, 1), {1, 1, 1, 1}},
        {Color::from_text8(216, 0.5f), {0, 0, 0, 0.5f}},
        {Color::from_text8(255, 1), {0, 0, 0, 1}},
        {Color::from_text8(0, 1), {0, 0, 0, 1}},
        {Color::from_text8(180, 1), {1, 0, 0, 1}},          // 180 = 5 x 36
        {Color::from_text8(43, 0.75f), {t[51], t[51], t[51], 0.75f}},  // 1, 1, 1 levels
        {Color::from_minimap8(0), {0, 0, 0, 0}},
        {Color::from_minimap8(1), {0, 0, t[51], 1}},
        {Color::from_minimap8(215), {1, 1, 1, 1}},
        {Color::from_minimap8(216), {0, 0, 0, 0}},
        {Color::from_minimap8(100), {t[102], t[204], t[204], 1}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Rect, EqualityIsFloatEqualityPerField) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect a{1, 2, 3, 4};
    EXPECT_EQ(a, (Rect{1, 2, 3, 4}));
    // Negative zero equals zero although their bits differ, so a bytewise comparison would fail
    // here.
    EXPECT_EQ((Rect{0, 0, 1, 1}), (Rect{-0.0f, 0, 1, 1}));
    EXPECT_NE(a, (Rect{1, 2, 3, 5}));
    const Rect with_nan{1, 2, nan, 4};
    // NaN differs even from itself, so equality may not take a shortcut for the same object.
    EXPECT_NE(with_nan, with_nan);

    const std::vector<Rect> list = {a, {5, 6, 7, 8}};
    EXPECT_EQ(list, (std::vector<Rect>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_NE(list, (std::vector<Rect>{{1, 2, 3, 4}, {5, 6, 7, 9}}));
    // The list carries the rule on: one NaN field makes a list unequal to itself.
    const std::vector<Rect> nan_list = {with_nan};
    EXPECT_NE(nan_list, nan_list);
    const std::vector<std::pair<std::size_t, Rect>> pairs = {{0, a}};
    EXPECT_EQ(pairs, (std::vector<std::pair<std::size_t, Rect>>{{0, {1, 2, 3, 4}}}));
}

TEST(Rect, HoldsThePointsOnAllFourEdgesAndAnEmptyOneHoldsNone) {
    struct Case {
        Rect rect;
        float x, y;
        bool holds;
    };
    // Spans x from 10 to 40 and y from 20 to 60, both ends included.
    const Rect r{10, 20, 30, 40};
    const Case cases[] = {
        {r, 25, 40, true},
        {r, 10, 20, true},  // top-left corner
        {r, 40, 60, true},  // bottom-right corner
        {r, 10, 60, true},
        {r, 40, 20, true},
        {r, 9.99f, 40, false},
        {r, 40.01f, 40, false},
        {r, 25, 19.99f, false},
        {r, 25, 60.01f, false},
        {{-1, -1, 0, 0}, -1, -1, false},  // no width and no height: nothing on screen
        {{5, 5, 0, 0}, 5, 5, false},
        {{5, 0, 0, 10}, 5, 4, true},  // no width alone: the edge line
        {{5, 0, 0, 10}, 5.01f, 4, false},
        {{0, 5, 10, 0}, 4, 5, true},
        {{5, 0, -2, 10}, 4, 4, false},
    };
    // In the last case x = 4 lies between 5 and 5 - 2 = 3, yet a negative width must hold nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.contains(c.x, c.y), c.holds)
            << c.rect.x << "," << c.rect.y << "," << c.rect.w << "," << c.rect.h << " at " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace kemu::graphics
