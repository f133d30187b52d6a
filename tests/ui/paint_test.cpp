// Paint primitives: the exact fills and texts they queue, with fading and snapping.

#include <gtest/gtest.h>

#include <limits>

#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::paint {
namespace {

using graphics::Layer;

// Records what the sprite painter is asked to draw.
struct SpriteLog final : SpritePainter {
    // Holds the reference as the painter receives it, after the context has worked its fade into
    // it and snapped the position.
    std::vector<std::pair<std::uint64_t, Rect>> items;
    std::vector<std::pair<std::uint32_t, Rect>> pictures;
    void item(Canvas&, std::uint64_t ref, const Rect& r) override { items.emplace_back(ref, r); }
    void host(Canvas&, std::uint32_t code, const Rect& r) override { pictures.emplace_back(code, r); }
};

// Members are initialised in declaration order, so cx has to stay below the ui, queues, canvas and
// sprites it is built from. Fills and texts pile up in the queues within a test, which is why the
// tests clear the fills between steps or count on from the earlier entries.
struct PaintTest : ::testing::Test {
    std::unique_ptr<tree::Ui> ui = ui::testing::make_ui();
    graphics::DrawQueues queues;
    QueueCanvas canvas{queues};
    SpriteLog sprites;
    PaintCx cx{canvas, sprites, ui->theme, ui->metrics, 1.0f};

    // Returns a reference to the live queue of the lowest base layer, so a band held by a test
    // also shows what is queued later.
    const graphics::Band& band() { return queues.band(graphics::queue_index(Layer::base0())); }
    // Copies the areas in queue order. Comparing the whole list therefore checks the painting
    // order as well as the rectangles.
    std::vector<Rect> areas() {
        std::vector<Rect> out;
        for (const auto& f : band().fills) out.push_back(f.area);
        return out;
    }
    std::vector<float> alphas() {
        std::vector<float> out;
        for (const auto& f : band().fills) out.push_back(f.color.a);
        return out;
    }
};

// Red and green are exchanged between the two colours, so a single channel is enough to tell which
// one was used.
constexpr Srgb8 A{200, 10, 10, 255};
constexpr Srgb8 B{10, 200, 10, 255};

TEST_F(PaintTest, FillsSkipEmptyAndNotANumberSizesAndFadeTheAlpha) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    cx.fill({0, 0, 0, 5}, A);
    cx.fill({0, 0, 5, -1}, A);
    // A NaN compares false with everything, so a plain test for width <= 0 would let it through.
    cx.fill({0, 0, nan, 5}, A);
    cx.rule(A, 0, 0, 0);
    cx.rule_v(A, 0, 0, -2);
    EXPECT_TRUE(band().fills.empty());
    cx.fill({1, 2, 3, 4}, A);
    // The fade applies to what is queued from here on; the fill already in the queue keeps its
    // alpha of 1.
    cx.set_fade(0.5f);
    cx.fill({1, 2, 3, 4}, A);
    ASSERT_EQ(alphas().size(), 2u);
    EXPECT_EQ(alphas()[0], 1.0f);
    EXPECT_FLOAT_EQ(alphas()[1], 128.0f / 255.0f);  // round(127.5) = 128
}

TEST_F(PaintTest, RingBevelAndInsetQueueTheirBandsInOrder) {
    cx.ring({10, 10, 5, 5}, A);
    // The ring lies outside the rectangle: 5 px grows to 7, starting at 9. The side strips keep
    // the inner height of 5, so no corner is painted twice, which would show with a translucent
    // colour.
    EXPECT_EQ(areas(), (std::vector<Rect>{{9, 9, 7, 1}, {9, 15, 7, 1}, {9, 10, 1, 5}, {15, 10, 1, 5}}));
    queues.clear_fills();

    cx.bevel({0, 0, 10, 8}, false, A, B, 2);
    cx.bevel({0, 0, 10, 8}, true, A, B, 2);
    const auto& fills = band().fills;
    ASSERT_EQ(fills.size(), 8u);
    // Pressed and raised share the same strips in the same order: top, left, right, bottom. They
    // overlap at the corners, where the later strip wins.
    EXPECT_EQ(areas(), (std::vector<Rect>{{0, 0, 10, 2}, {0, 0, 2, 8}, {8, 0, 2, 8}, {0, 6, 10, 2},
                                          {0, 0, 10, 2}, {0, 0, 2, 8}, {8, 0, 2, 8}, {0, 6, 10, 2}}));
    const graphics::Color a = A.to_color(), b = B.to_color();
    EXPECT_EQ(fills[0].color, a);  // raised: light top and left
    EXPECT_EQ(fills[2].color, b);
    EXPECT_EQ(fills[4].color, b);  // pressed: the colours swap
    EXPECT_EQ(fills[7].color, a);
    queues.clear_fills();

    // Right and bottom in b first, then top and left in a: not a bevel with swapped colours.
    cx.inset({0, 0, 10, 8}, A, B, 1);
    // Because top and left come last here, they own the corners they share with the other two
    // sides.
    EXPECT_EQ(areas(), (std::vector<Rect>{{9, 0, 1, 8}, {0, 7, 10, 1}, {0, 0, 10, 1}, {0, 0, 1, 8}}));
    EXPECT_EQ(band().fills[0].color, b);
    EXPECT_EQ(band().fills[3].color, a);
    queues.clear_fills();
    cx.inset({0, 0, 10, 8}, A, B, 0);
    EXPECT_TRUE(band().fills.empty());
    cx.inset({0, 0, 0, 10}, A, B, 1);
    // An empty width is not refused as a whole. The top and bottom strips have no width and are
    // dropped, while the right strip still lands at 0 - 1 = -1 and the left one at 0.
    EXPECT_EQ(areas(), (std::vector<Rect>{{-1, 0, 1, 10}, {0, 0, 1, 10}}));
}

TEST_F(PaintTest, TextsSnapTheirPositionAndScaleWithZoomAndCarryTheirOutline) {
    cx.text_str("", {12}, false, A, 0, 0);
    EXPECT_TRUE(band().texts.empty());
    // The zoom is global state, so it is put back right after the one call that needs it;
    // otherwise later texts would grow too.
    scale::set_text_zoom(1.5f);
    cx.text_str("Hi", {12}, true, A, 3.7f, 4.2f);
    scale::set_text_zoom(1.0f);
    ASSERT_EQ(band().texts.size(), 1u);
    // 12 x 1.5 = 18. The zoom changes the size but not the position, which is floored: 3.7 gives
    // 3, not 4.
    EXPECT_EQ(band().texts[0].size, 18.0f);
    EXPECT_EQ(band().texts[0].x, 3.0f);
    EXPECT_EQ(band().texts[0].y, 4.0f);
    EXPECT_EQ(band().styles[0], graphics::FontStyle::Bold);

    cx.outlined_text("Name", {10}, false, A, 10.6f, 10, B);
    // An opaque outline travels inside the text's own entry, so one text is added, not nine.
    ASSERT_EQ(band().texts.size(), 2u);
    EXPECT_EQ(band().texts[1].x, 10.0f);
    EXPECT_EQ(band().texts[1].color, A.to_color());
    EXPECT_EQ(band().texts[1].outline, B.to_color());
    // Faded, the outline is translucent: eight copies one px around it, then the text.
    cx.set_fade(0.5f);
    cx.outlined_text("Name", {10}, false, A, 10.6f, 10, B);
    cx.set_fade(1.0f);
    // Two earlier texts, eight outline copies at indices 2 to 9, and the text itself at 10.
    ASSERT_EQ(band().texts.size(), 11u);
    EXPECT_EQ(band().texts[2].x, 9.0f);
    EXPECT_LT(band().texts[2].color.a, 1.0f);
    EXPECT_EQ(band().texts[2].color.g, B.to_color().g);
    EXPECT_EQ(band().texts[10].x, 10.0f);
    EXPECT_EQ(band().texts[10].color.r, A.to_color().r);
    // At a scale of 1.5 the text lands on physical pixels; its outline stays one physical px wide.
    cx.scale = 1.5f;
    cx.outlined_text("Name", {10}, false, A, 10.6f, 10, B);
    cx.scale = 1.0f;
    // With the fade back at 1 the outline is a field of the entry again, so the count goes up by
    // one.
    ASSERT_EQ(band().texts.size(), 12u);
    // 10.6 x 1.5 = 15.9 lands on 15, and the size 10 becomes 15.
    EXPECT_EQ(band().texts[11].x, 15.0f);
    EXPECT_EQ(band().texts[11].size, 15.0f);
    EXPECT_EQ(band().texts[11].outline, B.to_color());
}

art::PixelArt art_of(std::uint32_t w, std::uint32_t h, std::vector<art::ArtPixel> px) {
    return art::PixelArt{w, h, std::move(px)};
}

TEST_F(PaintTest, PixelArtMergesRunsAndScalesDownOnly) {
    // Row 0: four equal pixels. Row 1: two, a gap, two. Row 3 and 4: one each.
    std::vector<art::ArtPixel> px;
    for (std::uint8_t x = 0; x < 4; ++x) px.push_back({x, 0, 1, 2, 3, 255});
    for (std::uint8_t x : {0, 1, 3, 4}) px.push_back({x, 1, 1, 2, 3, 255});
    // Same column and colour in neighbouring rows: these stay two fills, since runs merge along a
    // row and not down a column.
    px.push_back({0, 3, 9, 9, 9, 255});
    px.push_back({0, 4, 9, 9, 9, 255});
    const art::PixelArt a = art_of(16, 16, px);

    // The rectangle is twice the size of the art, yet the art is drawn at one pixel each from the
    // top left corner, neither enlarged nor centred.
    cx.art(a, {100, 100, 32, 32});
    EXPECT_EQ(areas(), (std::vector<Rect>{{100, 100, 4, 1}, {100, 101, 2, 1}, {103, 101, 2, 1}, {100, 103, 1, 1},
                                          {100, 104, 1, 1}}));
    queues.clear_fills();
    cx.scale = 2;  // into an 8-px rectangle: half a logical px per art pixel, one physical px
    cx.art(a, {0, 0, 8, 8});
    // Queued areas are in physical pixels: four art pixels at half a logical pixel, times the
    // scale of 2, are 4 wide.
    EXPECT_EQ(areas().front(), (Rect{0, 0, 4, 1}));
    cx.scale = 1;
    queues.clear_fills();

    // Takes two rows starting at row 3 and moves them to the top of the rectangle, so row 3 lands
    // at y 0 and row 4 at y 1.
    cx.art_rows(a, {0, 0, 32, 32}, 3, 2);
    EXPECT_EQ(areas(), (std::vector<Rect>{{0, 0, 1, 1}, {0, 1, 1, 1}}));
    queues.clear_fills();

    const art::PixelArt half = art_of(2, 1, {{0, 0, 50, 60, 70, 128}, {1, 0, 50, 60, 70, 255}});
    // The mask takes its colour from the argument and multiplies the two alphas; the art's own
    // red, green and blue play no part in that.
    cx.mask(half, {0, 0, 2, 1}, {255, 255, 255, 200});
    ASSERT_EQ(band().fills.size(), 2u);  // runs need the same full colour, alpha included
    EXPECT_FLOAT_EQ(band().fills[0].color.a, 100.0f / 255.0f);  // floor(128 * 200 / 255)
    EXPECT_FLOAT_EQ(band().fills[1].color.a, 200.0f / 255.0f);
}

TEST_F(PaintTest, NineSliceTilesTheMiddleAndTintsInsideItsRectangle) {
    // 6 x 6, corner 2: columns 2 and 3 differ, so the tiled middle alternates them.
    std::vector<art::ArtPixel> px;
    for (std::uint8_t y = 0; y < 6; ++y) {
        for (std::uint8_t x = 0; x < 6; ++x) {
            // Column 3 alone stands out, so where the runs break shows which source column each
            // target column took.
            const std::uint8_t v = x == 3 ? 200 : 100;
            px.push_back({x, y, v, v, v, 255});
        }
    }
    const art::PixelArt a = art_of(6, 6, px);
    // Of the 10 target columns, 4 belong to the corners. The remaining 6 repeat the two middle
    // source columns three times.
    cx.art_nine_slice(a, {0, 0, 10, 1}, 2);
    // Target columns 0-9 take source 0,1,2,3,2,3,2,3 then 4,5: runs [0,3) [3,4) [4,5) [5,6) [6,7) [7,8) [8,10).
    EXPECT_EQ(areas(), (std::vector<Rect>{{0, 0, 3, 1}, {3, 0, 1, 1}, {4, 0, 1, 1}, {5, 0, 1, 1}, {6, 0, 1, 1},
                                          {7, 0, 1, 1}, {8, 0, 2, 1}}));
    queues.clear_fills();
    cx.art_nine_slice(a, {0, 0, 10, 10}, 3);
    EXPECT_TRUE(band().fills.empty());  // 6 is not more than two corners of 3

    // A half-transparent pixel inside the tint blends towards the tint and turns opaque.
    const art::PixelArt soft = art_of(5, 5, {{2, 2, 0, 0, 0, 102}});
    cx.art_nine_slice(soft, {0, 0, 5, 5}, 2, std::pair{Rect{0, 0, 5, 5}, Srgb8{250, 0, 0, 255}});
    ASSERT_EQ(band().fills.size(), 1u);
    EXPECT_EQ(band().fills[0].area, (Rect{2, 2, 1, 1}));
    EXPECT_EQ(band().fills[0].color, (Srgb8{150, 0, 0, 255}.to_color()));  // round(0.6 x 250)
}

TEST_F(PaintTest, ItemsCarryTheContextFadeInBit48) {
    const std::uint64_t ref = 0x0000'0000'0005'0123;
    cx.item(ref, {1.5f, 2, 32, 32});
    // For items the fade is reduced to one bit in the reference; the amount itself is not passed
    // on.
    cx.set_fade(0.5f);
    cx.item(ref, {0, 0, 32, 32});
    cx.set_fade(1);
    // The fade is 1 again, but the caller's own bit 48 is kept. Bits 49 to 55, set here as well,
    // are stripped before the painter sees the reference.
    cx.item(ref | CONTEXT_FADED_BIT | (std::uint64_t{0x7F} << 49), {0, 0, 32, 32});
    cx.host(0x41000007, {0.2f, 0, 10, 10});
    ASSERT_EQ(sprites.items.size(), 3u);
    EXPECT_EQ(sprites.items[0], (std::pair<std::uint64_t, Rect>{ref, {1, 2, 32, 32}}));
    EXPECT_EQ(sprites.items[1].first, ref | CONTEXT_FADED_BIT);
    EXPECT_EQ(sprites.items[2].first, ref | CONTEXT_FADED_BIT);
    EXPECT_EQ(sprites.pictures, (std::vector<std::pair<std::uint32_t, Rect>>{{0x41000007, {0, 0, 10, 10}}}));
}

TEST_F(PaintTest, ChildrenAreClippedAndInheritTheInkOfTheirParent) {
    using namespace ui::testing;
    // Gives its children an ink; the colour is an odd one so that it cannot be mistaken for a
    // default.
    struct Inky : tree::Widget {
        std::string_view kind() const override { return "inky"; }
        std::optional<Srgb8> ink(const tokens::Theme&) const override { return Srgb8{1, 2, 3, 255}; }
    };
    // Paints nothing and notes the ink it finds in the context. It writes through a pointer
    // because the widget itself is moved into the tree, out of the test's reach.
    struct Reader : tree::Widget {
        std::optional<Srgb8>* seen;
        std::string_view kind() const override { return "reader"; }
        void paint(PaintCx& c, const Rect&) override { *seen = c.ink; }
    };
    // Must outlive the painting below, since the widget in the tree keeps its address.
    std::optional<Srgb8> seen;
    Reader reader;
    reader.seen = &seen;
    tree::Common clipped;
    clipped.clip = true;
    ui->open(root_spec(tree::Element(std::move(clipped), std::make_unique<Inky>())
                           .child(tree::Element::make(std::move(reader))),
                       "w", tree::RootKind::window()));
    // Lays the tree out before it is painted.
    ui->frame(NoApp{}, at_ms(0));
    ui->paint(canvas, sprites);
    // Also fails if the reader was never painted, since the optional would still be empty.
    EXPECT_EQ(seen, (Srgb8{1, 2, 3, 255}));
    EXPECT_EQ(queues.clip_depth(), 0u);  // pushed and popped
}

}  // namespace
}  // namespace kemu::ui::paint
