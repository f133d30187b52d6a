// Text zoom, pixel snapping, colours and the theme.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "ui/scale.hpp"
#include "ui/tokens.hpp"

namespace kemu::ui {
namespace {

TEST(TextZoom, IsClampedPerThreadAndStartsAtOne) {
    EXPECT_EQ(scale::text_zoom(), 1.0f);
    const std::pair<float, float> cases[] = {
        {0.5f, 1.0f},
        {3.0f, 2.0f},
        {1.25f, 1.25f},
        {-1.0f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {-std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {2.0f, 2.0f},
    };
    // Finite values are clamped to the range from 1 to 2, but infinities and NaN fall back to 1,
    // so positive infinity does not become 2.
    for (const auto& [set, stored] : cases) {
        // Starting from 1.5 each time shows that the second call really stored its result: if it
        // were ignored, 1.5 would remain.
        scale::set_text_zoom(1.5f);
        scale::set_text_zoom(set);
        EXPECT_EQ(scale::text_zoom(), stored) << set;
    }

    // Another thread has a zoom of its own.
    scale::set_text_zoom(1.75f);
    float seen = 0;
    // Joining before seen is read makes the write visible and avoids a data race.
    std::thread([&] { seen = scale::text_zoom(); }).join();
    EXPECT_EQ(seen, 1.0f);
    EXPECT_EQ(scale::text_zoom(), 1.75f);

    scale::set_text_zoom(1.5f);
    EXPECT_EQ((scale::TextSize{12}.px()), 18.0f);
    scale::set_text_zoom(2.0f);
    // Only the zoom is clamped. A negative size is scaled like the others: -4 * 2 = -8.
    EXPECT_EQ((scale::TextSize{-4}.px()), -8.0f);
    EXPECT_EQ((scale::TextSize{127}.px()), 254.0f);
    // Later tests on this thread expect a zoom of 1.
    scale::set_text_zoom(1.0f);
}

TEST(Scale, SnapsEachEdgeOnItsOwn) {
    struct Case {
        float factor;
        graphics::Rect logical;
        scale::PixelRect physical;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Left and right edges are scaled and floored separately, and the width is their difference.
    // For 0.9995 with width 9.9 the left edge becomes 1 and the right edge 10.8995 becomes 10,
    // leaving 9. Flooring sends -2.5 to -3, and a negative width stays negative. In the first
    // runaway case -inf + inf is NaN, so the right edge is 0, and 0 minus the smallest integer
    // saturates at the largest.
    const Case cases[] = {
        {2.0f, {0.5f, 0.5f, 1, 1}, {1, 1, 2, 2}},
        {1.0f, {0.9995f, 0, 9.9f, 10}, {1, 0, 9, 10}},  // 0.001 pulls an edge just short of a pixel onto it
        {1.5f, {1, 1, 1, 1}, {1, 1, 2, 2}},           // edges 1.5 -> 1 and 3.0 -> 3
        {1.0f, {-2.5f, -0.5f, 1, 1}, {-3, -1, 1, 1}},
        {1.0f, {0, 0, -5, 3}, {0, 0, -5, 3}},
        // Runaway values saturate instead of overflowing; NaN edges snap to 0.
        {1.0f, {-inf, 0, inf, std::nanf("")}, {std::numeric_limits<std::int32_t>::min(), 0,
                                                std::numeric_limits<std::int32_t>::max(), 0}},
        {1.0f, {-3e9f, 0, 6e9f, 1}, {std::numeric_limits<std::int32_t>::min(), 0,
                                      std::numeric_limits<std::int32_t>::max(), 1}},
    };
    for (const Case& c : cases) {
        const auto got = scale::Scale{c.factor}.snap(c.logical);
        EXPECT_EQ(got, c.physical) << c.logical.x << "," << c.logical.y << " " << c.logical.w << "x" << c.logical.h;
    }
}

TEST(Srgb8, WithAlphaRoundsTheClampedFraction) {
    const tokens::Srgb8 colour{10, 20, 30, 255};
    const std::pair<float, std::uint8_t> cases[] = {
        {0.5f, 128}, {0.2f, 51}, {0.0f, 0}, {1.0f, 255}, {-1.0f, 0}, {2.0f, 255},
        {std::numeric_limits<float>::quiet_NaN(), 0}, {std::numeric_limits<float>::infinity(), 255},
    };
    // 0.5 * 255 = 127.5 rounds up to 128. NaN gives 0, while infinity is clamped like any value
    // above 1 and gives 255.
    for (const auto& [alpha, byte] : cases) {
        EXPECT_EQ(colour.with_alpha(alpha), (tokens::Srgb8{10, 20, 30, byte})) << alpha;
    }
}

TEST(Srgb8, PacksRedLowAndAlphaHigh) {
    const tokens::Srgb8 c{0x11, 0x22, 0x33, 0x44};
    // The lowest byte, 0x11, is red and the highest, 0x44, is alpha.
    EXPECT_EQ(tokens::Srgb8::from_word(0x44332211u), c);
    const graphics::Color linear = tokens::Srgb8{255, 0, 128, 51}.to_color();
    EXPECT_EQ(linear, graphics::Color::from_srgb8(255, 0, 128, 51.0f / 255.0f));
    EXPECT_FLOAT_EQ(linear.r, 1.0f);
    // Alpha is a plain fraction, 51 / 255 = 0.2, and doesn't go through the colour conversion.
    EXPECT_FLOAT_EQ(linear.a, 0.2f);
}

TEST(Theme, ClientTokensHoldTheirColours) {
    const tokens::Theme& theme = tokens::client_theme();
    struct Case {
        std::size_t token;
        tokens::Srgb8 colour;
    };
    const Case cases[] = {
        {0, {0x0E, 0x0E, 0x11, 255}},  {10, {0, 0, 0, 153}},          {11, {0x08, 0x07, 0x0A, 89}},
        {14, {0x0E, 0x0E, 0x11, 217}}, {23, {0xFE, 0x65, 0x00, 255}}, {55, {0x1F, 0x1F, 0x24, 255}},
        {67, {0, 0, 0, 140}},          {70, {255, 255, 255, 26}},     {71, {0, 0, 0, 64}},
        {86, {0x58, 0x65, 0xF2, 255}}, {91, {0x8C, 0x8C, 0x90, 255}}, {95, {0xF5, 0xED, 0xDE, 255}},
        {96, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(theme[c.token], c.colour) << c.token;
    EXPECT_EQ(theme.tokens.size(), 97u);
    // Tokens without a stated translucency are opaque; only the listed ones are not.
    for (std::size_t t = 0; t < tokens::TOKEN_COUNT; ++t) {
        // The comparison works both ways: a listed token that became opaque fails just like an
        // unlisted one that became translucent. Tokens 12 and 13 are checked only here, as the
        // table above leaves them out.
        const bool translucent = t == 10 || t == 11 || t == 12 || t == 13 || t == 14 || t == 67 || t == 70 || t == 71;
        EXPECT_EQ(theme[t].a != 255, translucent) << t;
    }

    // The panel style is derived from the theme's tokens, so changing one of these six tokens also
    // changes the panels.
    const tokens::PanelStyle panel = theme.panel_style();
    EXPECT_EQ(panel.fill, theme[0].to_color());
    EXPECT_EQ(panel.bevel_light, theme[1].to_color());
    EXPECT_EQ(panel.bevel_dark, theme[2].to_color());
    EXPECT_EQ(panel.text, theme[88].to_color());
    EXPECT_EQ(panel.line, theme[52].to_color());
    EXPECT_EQ(panel.text_dim, theme[91].to_color());
}

}  // namespace
}  // namespace kemu::ui
