// Title buttons: the generated sheet and the cut of its cells (the seam table and the recolouring), the frame of
// each pointer state, the fallback box with its text glyph, icons, the bound glyph and clicks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "assetgen/art_canvas.hpp"
#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/title_button.hpp"

namespace kemu::ui::testing {
namespace {

namespace gen = kemu::assetgen::art;
using widgets::title_button::IconRect;
using widgets::title_button::TitleButton;
using widgets::title_button::TitleButtonArt;
using widgets::title_button::TitleGlyph;

// Sheet column of each glyph, index for index with GLYPHS and SEAMS. Cells are 14 px wide, so
// entry 4 starts at x = 6 * 14 = 84; of the nine columns in a 126 px sheet, 4 and 5 are passed
// over.
constexpr std::array<int, 7> COLUMNS{0, 1, 2, 3, 6, 7, 8};

// A scratch directory for one test.
struct Scratch {
    // The process id keeps parallel runs apart and the test name separates tests within a run. Two
    // instances alive in one test would share the directory, and the first destroyed would empty
    // it for both. It needs a running test, since current_test_info() is null outside one.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("title_buttons_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() { std::filesystem::remove_all(dir); }
};

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sheet of the given size drawn by `draw`, as PNG bytes.
std::vector<std::uint8_t> sheet(int w, int h, const std::function<void(gen::Canvas&)>& draw) {
    // The directory lives only for this call: the bytes are read into the return value before the
    // destructor removes the file, so callers can build several sheets in one test, one after
    // another.
    Scratch s;
    gen::Canvas c(w, h);
    draw(c);
    // EXPECT, not ASSERT, because ASSERT returns without a value and so only compiles in a void
    // function.
    EXPECT_TRUE(c.save_png(s.dir / "sheet.png"));
    return read(s.dir / "sheet.png");
}

// Coordinates are those of the whole sheet, so callers add the cell's origin themselves.
void dot(gen::Canvas& c, int x, int y, int r, int g, int b) { c.blend(x, y, gen::rgb(r, g, b)); }

using Pixel = art::ArtPixel;

TEST(TitleButtons, TheGeneratedSheetCutsIntoClosedBoxesForEveryGlyphAndState) {
    Scratch s;
    ASSERT_TRUE(gen::write_title_buttons(s.dir));
    const auto art = widgets::title_button::load_art(s.dir / "ui" / "miniwindow_buttons.png");
    ASSERT_TRUE(art);
    for (TitleGlyph g : widgets::title_button::GLYPHS) {
        for (std::uint8_t row = 0; row < 3; ++row) {
            SCOPED_TRACE(::testing::Message() << "glyph " << int(g) << " row " << int(row));
            const art::PixelArt* f = art->frame(g, row);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ((std::pair{f->width, f->height}), (std::pair{13u, 13u}));
            // 13 * 13 = 169. The pixel list holds no transparent pixels, so a full count means
            // that the box has no holes.
            ASSERT_EQ(f->pixels.size(), 169u);  // opaque all over
            int glyph = 0;
            for (const Pixel& p : f->pixels) {
                const bool edge = p.x == 0 || p.y == 0 || p.x == 12 || p.y == 12;
                const bool border = p.r == 39 && p.g == 39 && p.b == 39;
                // A wrong seam would leave a doubled border inside or none at an edge.
                EXPECT_EQ(edge, border) << int(p.x) << "," << int(p.y);
                // This grey is the upper end of the recolouring, so only the brightest pixels of
                // the drawn glyph count here.
                if (p.r == 140 && p.g == 140 && p.b == 144) ++glyph;
            }
            // Extra is a bare face without a drawn glyph; every other glyph must leave at least
            // one pixel in each state.
            EXPECT_EQ(glyph > 0, g != TitleGlyph::Extra);
        }
    }
    // Pixels are listed row by row, so with none left out (1, 1) is entry 1 * 13 + 1 = 14.
    EXPECT_EQ(art->frame(TitleGlyph::Close, 2)->pixels[14].r, 50);  // (1, 1): the pressed face
    EXPECT_FALSE(widgets::title_button::load_art(s.dir / "ui" / "missing.png"));
}

// Cells are 14 px square but frames 13, because one column and one row of each cell, the seam, are
// cut out. All channels stay below 128 here, so recolouring leaves the dots as drawn and only
// their positions are tested.
TEST(TitleButtons, DecodingDropsTheSeamAndMovesWhatLiesPastItUpAndLeft) {
    // In row 0 of every column: one pixel on the seam column, one on the seam row, one past both seams and one
    // before them; rows 1 and 2 stay transparent.
    const auto bytes = sheet(126, 42, [](gen::Canvas& c) {
        for (std::size_t k = 0; k < COLUMNS.size(); ++k) {
            const auto [sx, sy] = widgets::title_button::SEAMS[k];
            const int x0 = COLUMNS[k] * 14;
            dot(c, x0 + sx, 4, 10, 0, 0);
            dot(c, x0 + 4, sy, 10, 0, 0);
            // With a seam at 13, the cell's last column or row, nothing lies past it, and the dot
            // would land in the neighbouring cell.
            if (sx < 13 && sy < 13) dot(c, x0 + sx + 1, sy + 1, 0, 20, 0);
            dot(c, x0 + sx - 1, sy - 1, 0, 0, 30);
        }
    });
    const TitleButtonArt art = TitleButtonArt::decode(bytes);
    for (std::size_t k = 0; k < COLUMNS.size(); ++k) {
        const TitleGlyph g = widgets::title_button::GLYPHS[k];
        const auto [sx, sy] = widgets::title_button::SEAMS[k];
        SCOPED_TRACE(COLUMNS[k]);
        const art::PixelArt* f = art.frame(g, 0);
        ASSERT_NE(f, nullptr);
        std::vector<Pixel> expected;
        const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
        // Order matters in the comparison: the dot before the seam comes first in row order. With
        // the seam at (8, 8), blue stays at (7, 7), green moves from (9, 9) to (8, 8), and both
        // red dots vanish.
        expected.push_back({u8(sx - 1), u8(sy - 1), 0, 0, 30, 255});
        if (sx < 13 && sy < 13) expected.push_back({sx, sy, 0, 20, 0, 255});
        EXPECT_EQ(f->pixels, expected);
        for (std::uint8_t row : {1, 2}) {
            // A transparent cell inside the sheet is a frame without pixels, which differs from
            // the null frame of a cell the sheet does not reach.
            ASSERT_NE(art.frame(g, row), nullptr);
            EXPECT_TRUE(art.frame(g, row)->pixels.empty());
        }
    }
    // A sheet one row of cells high holds no hovered or pressed frames; bytes that are no PNG hold none at all.
    const TitleButtonArt short_sheet = TitleButtonArt::decode(sheet(126, 14, [](gen::Canvas&) {}));
    EXPECT_NE(short_sheet.frame(TitleGlyph::Unlocked, 0), nullptr);
    EXPECT_EQ(short_sheet.frame(TitleGlyph::Unlocked, 1), nullptr);
    const std::vector<std::uint8_t> junk{1, 2, 3};
    EXPECT_EQ(TitleButtonArt::decode(junk).frame(TitleGlyph::Collapse, 0), nullptr);
}

TEST(TitleButtons, BrightPixelsAreRecolouredFromTheFaceBaseTowardsTheTopGrey) {
    const auto round = [](float v) { return static_cast<std::uint8_t>(std::lround(v)); };
    // Column 0 (seam 8, 8): pixels before the seam keep their place.
    const auto with_base = TitleButtonArt::decode(sheet(126, 42, [](gen::Canvas& c) {
        dot(c, 1, 1, 40, 50, 60);
        dot(c, 3, 3, 200, 100, 100);
        dot(c, 4, 4, 100, 20, 20);  // no channel reaches 128: kept
    }));
    // t = 160 / 183, about 0.874. Each channel goes that far from the base pixel (40, 50, 60)
    // towards (140, 140, 144), which gives (127, 129, 133).
    const float t = (200.0f - 40) / (223 - 40);
    EXPECT_EQ(with_base.frame(TitleGlyph::Collapse, 0)->pixels,
              (std::vector<Pixel>{{1, 1, 40, 50, 60, 255},
                                  {3, 3, round(40 + t * 100), round(50 + t * 90), round(60 + t * 84), 255},
                                  {4, 4, 100, 20, 20, 255}}));
    // Without a pixel at (1, 1) the base is 62 grey over a span of 161; brighter than 223 stays at the top.
    const auto without = TitleButtonArt::decode(sheet(126, 42, [](gen::Canvas& c) {
        dot(c, 2, 2, 128, 128, 128);
        dot(c, 3, 2, 255, 0, 0);
    }));
    // 128 is the lowest value that is recoloured: u = 66 / 161, about 0.41, gives 94 for red and
    // green and 96 for blue.
    const float u = (128.0f - 62) / 161;
    const std::uint8_t grey = round(62 + u * 78);
    EXPECT_EQ(without.frame(TitleGlyph::Collapse, 0)->pixels,
              (std::vector<Pixel>{{2, 2, grey, grey, round(62 + u * 82), 255}, {3, 2, 140, 140, 144, 255}}));
}

// Art whose frames are solid: red normal, green hovered, blue pressed.
std::shared_ptr<const TitleButtonArt> state_art() {
    // The bands run across all nine columns, so any glyph shows the same colours. A value of 90
    // stays under the recolouring threshold of 128 and reaches the screen unchanged.
    return std::make_shared<const TitleButtonArt>(TitleButtonArt::decode(sheet(126, 42, [](gen::Canvas& c) {
        for (int row = 0; row < 3; ++row) c.rect(0, 14.0f * row, 126, 14, gen::rgb(row == 0 ? 90 : 0, row == 1 ? 90 : 0, row == 2 ? 90 : 0));
    })));
}

// The button becomes a child of the probe, so tests find it as "w/" plus its own name, with its
// top left corner at (20, 10). Art must be set before this call, which moves the button away.
NodeId hold(WidgetHarness& h, TitleButton b) { return h.open_at(probe("w").child(std::move(b)), "w", {20, 10, 100, 50}); }

TEST(TitleButtons, WithTheSheetTheyShowTheFrameOfTheirPointerState) {
    WidgetHarness h;
    TitleButton b = TitleButton::make("close", TitleGlyph::Close, 121);
    b.widget.art = state_art();
    hold(h, std::move(b));
    h.frame();
    EXPECT_EQ(h.rect_of("w/close"), (Rect{20, 10, 13, 13}));
    // Paints anew on each call, so it shows the pointer state of that moment. The size check does
    // not stop the test, hence the fallback for an empty list.
    const auto first = [&] {
        h.paint();
        const auto fills = h.all_fills();
        EXPECT_EQ(fills.size(), 13u);  // one run per row
        return fills.empty() ? graphics::FillEntry{} : fills[0];
    };
    EXPECT_EQ(first().area, (Rect{20, 10, 13, 1}));
    EXPECT_EQ(first().color, (tokens::Srgb8{90, 0, 0, 255}.to_color()));
    h.move(25, 15);
    EXPECT_EQ(first().color, (tokens::Srgb8{0, 90, 0, 255}.to_color()));
    // The press carries no position: it lands where the move above left the pointer.
    h.press(LEFT);
    EXPECT_EQ(first().color, (tokens::Srgb8{0, 0, 90, 255}.to_color()));
    EXPECT_TRUE(h.all_texts().empty());
}

TEST(TitleButtons, WithoutTheSheetTheyDrawABoxWithATextGlyph) {
    struct Case {
        TitleGlyph glyph;
        const char* text;
    };
    const Case cases[] = {{TitleGlyph::Close, "\u00d7"}, {TitleGlyph::Collapse, "-"}, {TitleGlyph::Expand, "+"},
                          {TitleGlyph::Up, "^"},         {TitleGlyph::Extra, ""},     {TitleGlyph::Locked, ""},
                          {TitleGlyph::Unlocked, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.glyph));
        WidgetHarness h;
        TitleButton b = TitleButton::make("t", c.glyph, 121);
        // make() fills in the shared art, so the fallback has to be forced by clearing it.
        b.widget.art = nullptr;
        hold(h, std::move(b));
        h.frame();
        h.paint();
        auto fills = h.all_fills();
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].area, (Rect{20, 10, 13, 13}));
        EXPECT_EQ(fills[0].color, token(84));
        EXPECT_EQ(fills[1].area, (Rect{21, 11, 11, 11}));
        EXPECT_EQ(fills[1].color, token(83));
        const auto texts = h.all_texts();
        if (*c.text) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, c.text);
            EXPECT_EQ(texts[0].color, token(91));
            EXPECT_EQ(h.queues.band(graphics::queue_index(graphics::Layer::window(1))).styles.at(0),
                      graphics::FontStyle::Bold);
            const float w = h.ui->metrics.measure_styled(true, c.text, 10);
            // Centred in the 11 px inner face, which starts 1 px inside the box, and rounded down
            // to a whole pixel.
            EXPECT_EQ(texts[0].x, 21 + std::floor((11 - w) / 2));
            EXPECT_EQ(texts[0].y, 11 + std::floor((11 - 10) / 2.0f));
        } else {
            EXPECT_TRUE(texts.empty());
        }
        // Hovered and pressed alike light the inner face.
        h.move(25, 15);
        h.press(LEFT);
        h.paint();
        fills = h.all_fills();
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[1].color, token(85));
    }
}

TEST(TitleButtons, AnIconIsCentredAsAGroupOverEitherFace) {
    static constexpr std::array<IconRect, 3> plus_box{{{0, 0, 9, 1}, {0, 8, 9, 1}, {4, 0, 1, 9}}};
    for (bool with_art : {false, true}) {
        SCOPED_TRACE(with_art);
        WidgetHarness h;
        TitleButton b = TitleButton::make("help", TitleGlyph::Extra, 162).icon(plus_box);
        b.widget.art = with_art ? state_art() : nullptr;
        hold(h, std::move(b));
        h.frame();
        h.paint();
        const auto fills = h.all_fills();
        ASSERT_GE(fills.size(), 3u);
        // The three rectangles span 9 x 9 together, so the group is shifted by (13 - 9) / 2 = 2
        // from (20, 10) and each part keeps its own offset: {4, 0} lands at (26, 12).
        const std::vector<Rect> icon{{22, 12, 9, 1}, {22, 20, 9, 1}, {26, 12, 1, 9}};
        for (std::size_t i = 0; i < 3; ++i) {
            // The icon is drawn last, so counting from the end works for both faces, whose own
            // fills differ in number: 2 for the box, 13 for the art.
            EXPECT_EQ(fills[fills.size() - 3 + i].area, icon[i]);
            EXPECT_EQ(fills[fills.size() - 3 + i].color, token(91));
        }
        EXPECT_TRUE(h.all_texts().empty());
    }
}

TEST(TitleButtons, ABoundGlyphSwitchesAndReportsARepaintOnlyOnChange) {
    TestApp app;
    WidgetHarness h;
    TitleButton b = TitleButton::make("minimize", TitleGlyph::Collapse, 121).glyph_bound([](const TestApp& a) {
        return a.level > 0 ? TitleGlyph::Expand : TitleGlyph::Collapse;
    });
    b.widget.art = nullptr;
    hold(h, std::move(b));
    // Counts as a change even though the bound value equals the Collapse given to make().
    EXPECT_EQ(h.frame(app), 1);  // the first evaluation
    EXPECT_EQ(h.frame(app), 0);
    h.paint();
    ASSERT_EQ(h.all_texts().size(), 1u);
    EXPECT_EQ(h.all_texts()[0].text, "-");
    app.level = 1;
    EXPECT_EQ(h.frame(app), 1);
    h.paint();
    ASSERT_EQ(h.all_texts().size(), 1u);
    EXPECT_EQ(h.all_texts()[0].text, "+");
}

TEST(TitleButtons, OnlyALeftClickSendsTheMessage) {
    WidgetHarness h;
    hold(h, TitleButton::make("close", TitleGlyph::Close, 121).on_click(Msg(std::string("close"))));
    h.frame();
    EXPECT_TRUE(h.click(25, 15, RIGHT).empty());
    EXPECT_EQ(strings_of(h.click(25, 15, LEFT)), (std::vector<std::string>{"close"}));

    WidgetHarness quiet;
    hold(quiet, TitleButton::make("up", TitleGlyph::Up, 124));
    quiet.frame();
    EXPECT_TRUE(quiet.click(25, 15, LEFT).empty());
    // The number given to make() is the string id of the tooltip, set even when no message is
    // attached.
    EXPECT_EQ(quiet.ui->node(*quiet.ui->find("w/up")).tooltip, strings::Text(strings::Str{124}));
}

TEST(TitleButtons, TheSharedSheetIsReadOnceAndShared) {
    // Equal pointers, not merely equal content: a second load would give a different object.
    EXPECT_EQ(widgets::title_button::shared_art(), widgets::title_button::shared_art());
    EXPECT_EQ(TitleButton::make("a", TitleGlyph::Close, 121).widget.art, widgets::title_button::shared_art());
}

}  // namespace
}  // namespace kemu::ui::testing
