// HUD chrome: what each routine queues into the renderer's current layer, and where its pixels land.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/chrome/chrome.hpp"
#include "graphics/layers.hpp"
#include "graphics/renderer.hpp"
#include "graphics/support/assets_fixture.hpp"
#include "graphics/support/gl_window.hpp"

namespace vandel::chrome {
namespace {

namespace kg = kemu::graphics;

Color srgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, float a = 1.0f) { return Color::from_srgb8(r, g, b, a); }

class ChromeTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        std::string why;
        if (!kg::testing::ensure_display(&why)) GTEST_SKIP() << "no display: " << why;
        assets = std::make_unique<kg::testing::AssetsFixture>();
        window = std::make_unique<kg::testing::GlWindow>(kWidth, kHeight);
        ASSERT_TRUE(*window);
        auto made = Renderer::create({window->get(), nullptr});
        ASSERT_TRUE(made.has_value()) << to_string(made.error());
        renderer = std::move(*made);
        renderer->keep_frame_pixels(true);
        renderer->resize(kWidth, kHeight);
        renderer->layer = kg::Layer::window(3);
        set_progressbar_art(nullptr);
    }
    void TearDown() override { set_progressbar_art(nullptr); }

    const kg::Band& band() const { return renderer->queues().band(kg::queue_index(renderer->layer)); }
    std::vector<Rect> fill_rects() const {
        std::vector<Rect> out;
        for (const auto& f : band().fills) out.push_back(f.area);
        return out;
    }
    void clear() {
        renderer->clear_fills();
        renderer->clear_texts();
    }
    std::array<std::uint8_t, 3> pixel(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
    void render() {
        ASSERT_TRUE(renderer->render().has_value());
        frame = renderer->read_frame_pixels();
    }

    std::unique_ptr<kg::testing::AssetsFixture> assets;
    std::unique_ptr<kg::testing::GlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::uint8_t> frame;
};

TEST_F(ChromeTest, SunkenWellHasADarkTopLeftAndLightOtherCorners) {
    hud_sunken(*renderer, {10, 8, 20, 12}, srgb(100, 120, 140));
    EXPECT_EQ(fill_rects(), (std::vector<Rect>{{10, 8, 20, 12}, {10, 8, 20, 1}, {10, 8, 1, 12}, {10, 19, 20, 1},
                                               {29, 8, 1, 12}}));
    render();
    using P = std::array<std::uint8_t, 3>;
    EXPECT_EQ(pixel(10, 8), (P{4, 4, 6}));
    EXPECT_EQ(pixel(20, 8), (P{4, 4, 6}));
    EXPECT_EQ(pixel(10, 14), (P{4, 4, 6}));
    EXPECT_EQ(pixel(29, 8), (P{60, 55, 46}));
    EXPECT_EQ(pixel(10, 19), (P{60, 55, 46}));
    EXPECT_EQ(pixel(29, 19), (P{60, 55, 46}));
    EXPECT_EQ(pixel(15, 12), (P{100, 120, 140}));
    EXPECT_EQ(pixel(30, 12), (P{22, 22, 28}));  // the well ends at its rect
}

TEST_F(ChromeTest, ResizeGripNeedsMoreThanSixPixels) {
    struct Case {
        float width;
        bool active;
        std::vector<Rect> fills;
        float alpha;
    };
    const Case cases[] = {
        {6, true, {}, 0},
        {7, true, {{13, 25, 1, 3}}, 0.53f},
        {40, false, {{13, 25, 34, 3}}, 0.16f},
    };
    for (const Case& c : cases) {
        clear();
        draw_resize_bar(*renderer, {10, 20, c.width, 8}, c.active);
        EXPECT_EQ(fill_rects(), c.fills) << c.width;
        if (!c.fills.empty()) {
            EXPECT_EQ(band().fills[0].color, srgb(255, 255, 255, c.alpha));
        }
    }
}

TEST_F(ChromeTest, BarsClampTheirFractionAndCentreLabelsOnDigitInk) {
    struct Case {
        float fraction;
        float filled;
    };
    for (const Case& c : {Case{-0.5f, 0}, Case{2.0f, 40}, Case{0.25f, 10}, Case{NAN, 0}}) {
        clear();
        draw_bar(*renderer, {4, 6, 40, 10}, srgb(200, 0, 0), std::nullopt, srgb(255, 255, 255), c.fraction);
        ASSERT_EQ(band().fills.size(), 2u) << c.fraction;
        EXPECT_EQ(band().fills[0].area, (Rect{4, 6, 40, 10}));
        EXPECT_EQ(band().fills[0].color, progress_track());
        EXPECT_EQ(band().fills[1].area, (Rect{4, 6, c.filled, 10})) << c.fraction;
        EXPECT_TRUE(band().texts.empty());
    }

    // Labels: centred across by their own width, placed down by the ink of "0" whatever their glyphs.
    std::vector<float> ys;
    for (const char* label : {"100", "gy", "Wq"}) {
        clear();
        draw_bar(*renderer, {4, 6, 40, 10}, srgb(200, 0, 0), label, srgb(255, 255, 0), 0.5f);
        ASSERT_EQ(band().texts.size(), 1u);
        const auto& t = band().texts[0];
        EXPECT_EQ(t.text, label);
        EXPECT_EQ(t.size, 9.0f);
        EXPECT_FLOAT_EQ(t.x * 2 + renderer->measure_text(label, 9), 4 * 2 + 40.0f);
        ys.push_back(t.y);
    }
    EXPECT_EQ(ys[0], ys[1]);
    EXPECT_EQ(ys[0], ys[2]);
    const auto ink = renderer->text_ink_bounds("0", 9);
    ASSERT_TRUE(ink.has_value());
    EXPECT_FLOAT_EQ(ys[0] + ink->y + ink->h / 2, 6 + 10 / 2.0f);
}

TEST_F(ChromeTest, OutlinedLabelIsDrawnEightTimesInBlackThenInItsColour) {
    draw_progressbar_outlined(*renderer, {4, 6, 40, 10}, srgb(0, 200, 0), "42", srgb(255, 255, 0, 0.5f), 0.5f);
    EXPECT_EQ(fill_rects(), (std::vector<Rect>{{4, 6, 40, 10}, {4, 6, 20, 10}}));
    ASSERT_EQ(band().texts.size(), 9u);
    const auto& last = band().texts[8];
    EXPECT_EQ(last.color, srgb(255, 255, 0, 0.5f));
    const float offsets[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int k = 0; k < 8; ++k) {
        const auto& t = band().texts[k];
        EXPECT_EQ(t.color, (Color{0, 0, 0, 0.5f}));
        EXPECT_EQ(t.x, last.x + offsets[k][0]);
        EXPECT_EQ(t.y, last.y + offsets[k][1]);
        EXPECT_EQ(t.size, 9.0f);
    }
}

// Art whose columns each have their own colour (red channel = 10 x column), all rows alike.
PixelArt column_art(std::uint32_t w, std::uint32_t h) {
    PixelArt art{w, h, {}};
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            art.pixels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  static_cast<std::uint8_t>(10 * x + 10), 50, 60, 255});
        }
    }
    return art;
}

// For one destination row, the art column drawn at each destination column (-1 where nothing is).
std::vector<int> columns_of_row(const kg::Band& band, float row_y, float x0, int cols) {
    std::vector<int> out(static_cast<std::size_t>(cols), -1);
    for (const auto& f : band.fills) {
        if (f.area.y != row_y || f.area.h != 1) continue;
        for (int i = 0; i < static_cast<int>(f.area.w); ++i) {
            const int c = static_cast<int>(f.area.x - x0) + i;
            for (int art_col = 0; art_col < 26; ++art_col) {
                if (f.color == srgb(static_cast<std::uint8_t>(10 * art_col + 10), 50, 60)) out[c] = art_col;
            }
        }
    }
    return out;
}

TEST_F(ChromeTest, NineSliceKeepsCornersAndRepeatsTheMiddle) {
    struct Case {
        std::uint32_t art_w;
        float x, width;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {6, 3.0f, 12, {0, 1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5}},
        {10, 3.0f, 6, {0, 1, 2, 3, 8, 9}},   // narrower than the art: the right end comes from its far side
        {5, 3.4f, 5, {0, 1, 2, 3, 4}},       // edges snap: 3.4 lands on pixel 3
        {5, 3.6f, 5, {0, 1, 2, 3, 4}},       // and 3.6 on pixel 4
    };
    for (const Case& c : cases) {
        clear();
        draw_nine_slice_repeated(*renderer, column_art(c.art_w, 5), {c.x, 2, c.width, 5}, 2, std::nullopt);
        const float x0 = std::ceil(c.x - 0.5f);
        EXPECT_EQ(columns_of_row(band(), 2, x0, static_cast<int>(c.columns.size())), c.columns) << c.art_w << " " << c.x;
        // Every row of this art is the same, so rows repeat without merging across them.
        EXPECT_EQ(columns_of_row(band(), 6, x0, static_cast<int>(c.columns.size())), c.columns);
    }

    // Only what lies inside the frame is queued, still laid out from the rectangle's own left edge.
    clear();
    draw_nine_slice_repeated(*renderer, column_art(6, 5), {-3, 2, 12, 5}, 2, std::nullopt);
    EXPECT_EQ(columns_of_row(band(), 2, 0, 9), (std::vector<int>{3, 2, 3, 2, 3, 2, 3, 4, 5}));
    clear();
    draw_nine_slice_repeated(*renderer, column_art(6, 5), {-1e30f, -1e30f, INFINITY, INFINITY}, 2, std::nullopt);
    // The alternating middle columns make every visible pixel a run of its own, and nothing beyond the frame.
    EXPECT_EQ(band().fills.size(), static_cast<std::size_t>(kWidth) * kHeight);

    // Too small to slice: art must be wider and taller than twice its border.
    clear();
    draw_nine_slice_repeated(*renderer, column_art(4, 8), {0, 0, 20, 20}, 2, std::nullopt);
    draw_nine_slice_repeated(*renderer, column_art(8, 4), {0, 0, 20, 20}, 2, std::nullopt);
    draw_nine_slice_repeated(*renderer, column_art(8, 8), {0, 0, 0.2f, 20}, 2, std::nullopt);
    EXPECT_TRUE(band().fills.empty());
}

TEST_F(ChromeTest, NineSliceMergesRunsAndCompositesOverTheTint) {
    // A 6 x 5 art: opaque grey everywhere except one half-transparent and one transparent pixel in row 2.
    PixelArt art{6, 5, {}};
    for (std::uint8_t y = 0; y < 5; ++y) {
        for (std::uint8_t x = 0; x < 6; ++x) {
            if (y == 2 && x == 4) continue;
            const std::uint8_t a = (y == 2 && x == 2) ? 128 : 255;
            art.pixels.push_back({x, y, 100, 100, 100, a});
        }
    }
    // Destination 6 x 5 at (10, 10), tint over its left half.
    const Color tint = srgb(200, 0, 40);
    draw_nine_slice_repeated(*renderer, art, {10, 10, 6, 5}, 2, std::pair{Rect{10, 10, 3, 5}, tint});
    std::vector<kg::FillEntry> row0, row2;
    for (const auto& f : band().fills) {
        if (f.area.y == 10) row0.push_back(f);
        if (f.area.y == 12) row2.push_back(f);
    }
    // Row 0: one run inside the tint, one outside; opaque art keeps its own colour either way.
    ASSERT_EQ(row0.size(), 2u);
    EXPECT_EQ(row0[0].area, (Rect{10, 10, 3, 1}));
    EXPECT_EQ(row0[1].area, (Rect{13, 10, 3, 1}));
    EXPECT_EQ(row0[0].color, srgb(100, 100, 100));
    EXPECT_EQ(row0[1].color, srgb(100, 100, 100));
    // Row 2: columns 0-1 grey, 2 half-transparent inside the tint, 3 grey outside, 4 skipped, 5 grey.
    ASSERT_EQ(row2.size(), 4u);
    EXPECT_EQ(row2[1].area, (Rect{12, 12, 1, 1}));
    const float a = 128.0f / 255.0f;
    auto over = [&](float t) { return static_cast<std::uint8_t>(std::round(t * (1 - a) + 100 * a)); };
    EXPECT_EQ(row2[1].color, srgb(over(200), over(0), over(40)));
    EXPECT_EQ(row2[3].area, (Rect{15, 12, 1, 1}));

    // Outside the tint, a half-transparent pixel keeps its colour with a lifted alpha.
    clear();
    draw_nine_slice_repeated(*renderer, art, {10, 10, 6, 5}, 2, std::nullopt);
    bool found = false;
    for (const auto& f : band().fills) {
        if (f.area == Rect{12, 12, 1, 1}) {
            found = true;
            EXPECT_EQ(f.color, srgb(100, 100, 100, 1.0f - std::pow(1.0f - a, 2.2f)));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ChromeTest, NineSliceFillsFollowEveryChangeOfARepeatedBar) {
    // The same bar drawn over and over, as the top bar draws its own each frame: whatever changed since the
    // last call (the filled part, the tint, the art's own pixels, other bars drawn in between) shows.
    // Art 6 x 5 of grey 100 with one half-transparent pixel at (2, 2), drawn at (10, 10): destination pixel
    // (12, 12) is inside the tint only while the tint reaches past x 12.
    PixelArt art{6, 5, {}};
    for (std::uint8_t y = 0; y < 5; ++y) {
        for (std::uint8_t x = 0; x < 6; ++x) art.pixels.push_back({x, y, 100, 100, 100, static_cast<std::uint8_t>(y == 2 && x == 2 ? 128 : 255)});
    }
    const float a = 128.0f / 255.0f;
    const auto over = [&](float t, std::uint8_t art_grey) {
        return static_cast<std::uint8_t>(std::round(t * (1 - a) + static_cast<float>(art_grey) * a));
    };
    const auto tinted = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t art_grey) {
        return srgb(over(r, art_grey), over(g, art_grey), over(b, art_grey));
    };
    const auto untinted = [&](std::uint8_t art_grey) {
        return srgb(art_grey, art_grey, art_grey, 1.0f - std::pow(1.0f - a, 2.2f));
    };
    struct Case {
        const char* what;
        float tint_w;
        std::array<std::uint8_t, 3> tint;
        std::uint8_t art_grey;  // the half-transparent pixel's grey, changed in the art itself
        int bars_between;       // other bars drawn before this one
        Color expected;
    };
    const Case cases[] = {
        {"filled past the pixel", 3, {200, 0, 40}, 100, 0, tinted(200, 0, 40, 100)},
        {"filled short of it", 2, {200, 0, 40}, 100, 0, untinted(100)},
        {"another fill colour", 3, {0, 90, 0}, 100, 0, tinted(0, 90, 0, 100)},
        {"the first bar again", 3, {200, 0, 40}, 100, 0, tinted(200, 0, 40, 100)},
        {"the art's pixel changed", 3, {200, 0, 40}, 50, 0, tinted(200, 0, 40, 50)},
        {"after many other bars", 2, {200, 0, 40}, 50, 12, untinted(50)},
    };
    for (const Case& c : cases) {
        for (ArtPixel& p : art.pixels) {
            if (p.x == 2 && p.y == 2) p.r = p.g = p.b = c.art_grey;
        }
        for (int i = 0; i < c.bars_between; ++i) {
            draw_nine_slice_repeated(*renderer, art, {10, 20, 6.0f + static_cast<float>(i), 5}, 2, std::nullopt);
        }
        clear();
        const Color tint = srgb(c.tint[0], c.tint[1], c.tint[2]);
        draw_nine_slice_repeated(*renderer, art, {10, 10, 6, 5}, 2, std::pair{Rect{10, 10, c.tint_w, 5}, tint});
        std::optional<Color> at;
        for (const auto& f : band().fills) {
            if (f.area.y == 12 && f.area.x <= 12 && 12 < f.area.x + f.area.w) at = f.color;
        }
        ASSERT_TRUE(at.has_value()) << c.what;
        EXPECT_EQ(*at, c.expected) << c.what;
    }
}

TEST_F(ChromeTest, ProgressBarsUseTheArtWhileItIsSet) {
    // Without art: black frame, track, filled part.
    draw_progressbar_bordered(*renderer, {10, 10, 30, 6}, srgb(0, 0, 200), 0.5f);
    EXPECT_EQ(fill_rects(), (std::vector<Rect>{{9, 9, 32, 8}, {10, 10, 30, 6}, {10, 10, 15, 6}}));

    // With art: the filled part, the art over the outer rect, then four black one-pixel edges.
    auto art = std::make_shared<PixelArt>(column_art(6, 6));
    set_progressbar_art(art);
    clear();
    draw_progressbar_bordered(*renderer, {10, 10, 30, 6}, srgb(0, 0, 200), 0.5f);
    const std::vector<Rect> rects = fill_rects();
    ASSERT_GT(rects.size(), 5u);
    EXPECT_EQ(rects.front(), (Rect{10, 10, 15, 6}));
    EXPECT_EQ(std::vector<Rect>(rects.end() - 4, rects.end()),
              (std::vector<Rect>{{9, 9, 32, 1}, {9, 16, 32, 1}, {9, 9, 1, 8}, {40, 9, 1, 8}}));
    for (auto it = band().fills.end() - 4; it != band().fills.end(); ++it) EXPECT_EQ(it->color, srgb(0, 0, 0));

    render();
    using P = std::array<std::uint8_t, 3>;
    EXPECT_EQ(pixel(9, 9), (P{0, 0, 0}));
    // Destination column 3 of the outer rect shows art column 2 + (3 - 2) mod 2 = 3; inside the tint its
    // opaque colour shows as it is.
    EXPECT_EQ(pixel(12, 12), (P{40, 50, 60}));

    // Clearing the slot brings the flat bar back and releases the art.
    set_progressbar_art(nullptr);
    clear();
    draw_progressbar_bordered(*renderer, {10, 10, 30, 6}, srgb(0, 0, 200), 0.5f);
    EXPECT_EQ(band().fills.size(), 3u);
    EXPECT_EQ(art.use_count(), 1);  // the slot let go of it
}

TEST_F(ChromeTest, GeneratedProgressBarArtDecodesAndFramesTheBar) {
    std::ifstream in(std::string(VANDEL_BINARY_DIR) + "/assets/ui/progressbar.png", std::ios::binary);
    ASSERT_TRUE(in) << "the build generates the assets";
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PixelArt> art = PixelArt::decode(png);
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(art->width, 24u);
    EXPECT_EQ(art->height, 12u);
    // The clear middle of the glass is not listed; the frame is.
    EXPECT_LT(art->pixels.size(), 24u * 12u);
    EXPECT_EQ(art->pixels.front(), (ArtPixel{0, 0, 16, 14, 12, 255}));

    set_progressbar_art(std::make_shared<PixelArt>(*art));
    draw_progressbar_bordered(*renderer, {10, 10, 30, 8}, srgb(0, 0, 200), 1.0f);
    render();
    using P = std::array<std::uint8_t, 3>;
    // The art spans the bar and its one-pixel frame: the black edges cover its dark rim, and its lit and
    // shaded bevels show just inside.
    EXPECT_EQ(pixel(9, 9), (P{0, 0, 0}));
    EXPECT_EQ(pixel(10, 10), (P{120, 112, 96}));
    EXPECT_EQ(pixel(39, 17), (P{48, 44, 38}));
}

}  // namespace
}  // namespace vandel::chrome
