// Progress bars in a tree: the filled width, segments, labels, the sheen and the nine-slice art.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/bar.hpp"
#include "ui/widgets/flex.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using bar::Bar;
using bar::BarColour;
using layout::Size;

// Mounts progress bars in a headless widget harness, paints them and compares the recorded fills,
// lines and texts with pixel rectangles worked out by hand. App is the value that bound fraction
// and label closures read, while bars built with a fixed fraction take nothing from it. Fills are
// compared in paint order, so the tests also pin which layer lies over which: ring, track, filled
// part, then sheen or art. Painting has to come before the recorded queues are read.
struct App {
    float fraction = 0;
    std::string label = "50/100";
};

TEST(Bars, TheFilledPartIsTheRoundedClampedFractionOfTheWidth) {
    struct Case {
        float fraction;
        float filled;  // 0: no fill queued
    };
    // On a 75 px bar, 0.5 gives 37.5, rounded to 38, and 0.01 gives 0.75, rounded to 1. The
    // fractions 1.5 and -0.2 are clamped to the full width and to nothing.
    for (const Case c : {Case{0.5f, 38}, Case{1.5f, 75}, Case{-0.2f, 0}, Case{0.01f, 1}}) {
        SCOPED_TRACE(c.fraction);
        WidgetHarness h;
        h.mount(Bar::of([](const App& a) { return a.fraction; }, BarColour::Blue).width(Size::fixed(75)),
                {10, 10, 75, 6}, App{c.fraction});
        h.paint();
        // The ring is four one-pixel strips just outside the 75 x 6 bar at (10, 10): the top and
        // bottom ones are 77 wide to cover the corners, and the right one starts at 10 + 75 = 85.
        // The track comes fifth.
        std::vector<Fill> want{{{9, 9, 77, 1}, token(69)}, {{9, 16, 77, 1}, token(69)}, {{9, 10, 1, 6}, token(69)},
                               {{85, 10, 1, 6}, token(69)}, {{10, 10, 75, 6}, token(68)}};
        if (c.filled > 0) want.push_back({{10, 10, c.filled, 6}, token(59)});
        EXPECT_EQ(h.fills(), want);
    }
}

TEST(Bars, ABarNotYetEvaluatedDrawsAnEmptyTrackAndNoLabel) {
    WidgetHarness h;
    // The widget is taken out of its builder and painted directly, because a mounted bar would
    // have its fraction and label evaluated on the way.
    bar::BarWidget w = std::move(Bar::of([](const App& a) { return a.fraction; }, BarColour::Red)
                                     .label([](const App& a) { return a.label; }))
                           .widget;
    paint::PaintCx cx{h.canvas, h.sprites, h.ui->theme, h.ui->metrics, 1.0f};
    h.canvas.set_layer(graphics::Layer::window(1));
    w.paint(cx, {0, 0, 50, 6});
    EXPECT_EQ(h.fills().size(), 5u);  // the ring and the track
    EXPECT_TRUE(h.band().texts.empty());
    EXPECT_EQ(w.bind(App{0.5f}), bind::REPAINT);
    EXPECT_EQ(w.bind(App{0.5f}), bind::UNCHANGED);
    // The fraction is still 0.5, so the new label alone causes this repaint. It asks for no
    // layout, as the text does not size the bar.
    EXPECT_EQ(w.bind(App{0.5f, "1/2"}), bind::REPAINT);
}

TEST(Bars, SegmentsAndACentredLabel) {
    WidgetHarness h;
    h.mount(flex::Column{}
                .child(Bar::fixed(0, BarColour::Green).width(Size::fixed(100)).segments(4).keyed("four"))
                .child(Bar::fixed(0, BarColour::Green).width(Size::fixed(100)).segments(1).keyed("one"))
                .child(Bar::fixed(1, BarColour::Gold)
                           .label([](const App& a) { return a.label; })
                           .size(Size::fixed(80), Size::fixed(14))
                           .keyed("label")),
            {20, 0, 100, 40}, App{});
    h.paint();
    std::vector<Rect> separators;
    for (const Fill& f : h.fills())
        if (f.colour == token(0)) separators.push_back(f.area);
    // Four segments of a 100 px bar at x = 20 end at 45, 70 and 95, and a divider takes the last
    // pixel of its segment: 44, 69 and 94. A single segment has no inner boundary, so the bar
    // "one" adds none.
    EXPECT_EQ(separators, (std::vector<Rect>{{44, 0, 1, 6}, {69, 0, 1, 6}, {94, 0, 1, 6}}));
    EXPECT_EQ(h.canvas.lines, separators) << "the dividers are painted as lines";

    ASSERT_EQ(h.band().texts.size(), 1u);
    const auto& t = h.band().texts[0];
    const Rect r = h.rect_of("w/label");
    EXPECT_EQ(t.text, "50/100");
    EXPECT_EQ(t.size, 9.0f);
    EXPECT_EQ(t.color, token(89));
    EXPECT_EQ(t.x, std::floor(r.x + std::floor((80 - h.ui->metrics.measure("50/100", 9)) / 2)));
    // The label is centred vertically by the ink of the digit "0" and not by its own glyphs, so
    // its height on the bar does not depend on what it says.
    const auto ink = h.ui->metrics.ink_rows("0", 9);
    ASSERT_TRUE(ink);
    EXPECT_EQ(t.y, std::floor(r.y + (14 - ink->height) / 2 - ink->top));
}

TEST(Bars, TheStyledLookWithoutArtLaysASheenAndOutlinesTheLabel) {
    // The test assets have no "ui/progressbar.png": the shared art is absent for the whole run. The harness
    // points the client at them first (otherwise the build tree's generated assets would be found).
    WidgetHarness h;
    EXPECT_EQ(bar::progressbar_art(), nullptr);
    h.mount(flex::Column{}
                .child(Bar::fixed(0.5f, BarColour::Red).styled().size(Size::fixed(20), Size::fixed(14))
                           .label([](const App& a) { return a.label; }))
                .child(Bar::fixed(1, BarColour::Red).styled().size(Size::fixed(20), Size::fixed(1))),
            {0, 0, 20, 15}, App{});
    h.paint();
    const auto fills = h.fills();
    // The first bar queues four ring strips, the track and the fill, then 14 sheen rows. The
    // second repeats the six and has one row, so sheen row i of the first bar is fills[6 + i].
    ASSERT_EQ(fills.size(), 6u + 14u + 6u + 1u);
    // Row i of the sheen blends token 70 (white, alpha 26) into token 71 (black, alpha 64) over 13 steps.
    const auto sheen = [](int i, int rows) {
        // A one-row sheen would divide by zero, so it stays at the top colour. For row 6 of 14, t
        // = 6/13, which gives grey 137 with alpha 44.
        const float t = rows > 1 ? static_cast<float>(i) / static_cast<float>(rows - 1) : 0.0f;
        const auto mix = [t](float a, float b) { return static_cast<std::uint8_t>(std::round(a + (b - a) * t)); };
        return tokens::Srgb8{mix(255, 0), mix(255, 0), mix(255, 0), mix(26, 64)}.to_color();
    };
    EXPECT_EQ(fills[6], (Fill{{0, 0, 10, 1}, sheen(0, 14)}));
    EXPECT_EQ(fills[12], (Fill{{0, 6, 10, 1}, sheen(6, 14)}));
    EXPECT_EQ(fills[19], (Fill{{0, 13, 10, 1}, sheen(13, 14)}));
    EXPECT_EQ(fills[26], (Fill{{0, 14, 20, 1}, token(70)}));  // one row: the top colour
    ASSERT_EQ(h.band().texts.size(), 1u);
    EXPECT_EQ(h.band().texts[0].outline, token(15));
    EXPECT_EQ(h.band().texts[0].color, token(92));
}

TEST(Bars, TheStyledArtIsANineSliceTintedOverTheFilledPart) {
    // 6 x 6 art: a 2-pixel opaque border, a half-transparent middle.
    auto art = std::make_shared<art::PixelArt>();
    art->width = art->height = 6;
    for (std::uint8_t y = 0; y < 6; ++y)
        for (std::uint8_t x = 0; x < 6; ++x) {
            // The slices are two pixels wide on all sides, which leaves a 2 x 2 middle to be
            // stretched over the longer bar.
            const bool border = x < 2 || y < 2 || x >= 4 || y >= 4;
            art->pixels.push_back({x, y, 10, 20, 30, static_cast<std::uint8_t>(border ? 255 : 128)});
        }
    WidgetHarness h;
    h.mount(Bar::fixed(0.5f, BarColour::Green).styled_with(art).size(Size::fixed(20), Size::fixed(6)),
            {0, 0, 20, 6});
    h.paint();
    const auto fills = h.fills();
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0], (Fill{{0, 0, 10, 6}, token(60)}));  // the filled part first, then the art over it
    // Middle row 2: border, then the tinted middle inside the filled part, the plain middle beyond, border.
    const tokens::Srgb8 green = tokens::client_theme()[60];
    // Ordinary alpha blending of the art over the fill, with A about 0.502: a fill channel of 100
    // under an art channel of 10 gives 49.8 + 5.0, rounded to 55. The result is opaque, unlike the
    // middle beyond the fill.
    const auto mixed = [](std::uint8_t t, std::uint8_t v) {
        const float A = 128.0f / 255.0f;
        return static_cast<std::uint8_t>(std::round((1 - A) * t + A * v));
    };
    const tokens::Srgb8 tinted{mixed(green.r, 10), mixed(green.g, 20), mixed(green.b, 30), 255};
    bool saw_tint = false, saw_plain_middle = false;
    for (const Fill& f : fills) {
        // The 20 px bar keeps its 2 px borders, so the middle runs from 2 to 18. The fill ends at
        // 10 and splits it into two runs of 8 px.
        if (f.area == Rect{2, 2, 8, 1} && f.colour == tinted.to_color()) saw_tint = true;
        if (f.area == Rect{10, 2, 8, 1} && f.colour.a < 1.0f) saw_plain_middle = true;
    }
    EXPECT_TRUE(saw_tint);
    EXPECT_TRUE(saw_plain_middle);
}

}  // namespace
}  // namespace kemu::ui::testing
