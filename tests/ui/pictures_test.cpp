// Images, pictures, cards and state views mounted in a tree: placement of art and fallbacks, wells and rings,
// clicks, the selected card's ink, and the centred notice.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/card.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/widgets/state_view.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using layout::Size;
using picture::Picture;
using picture::Target;
using strings::Text;

// Pixels are pushed row by row in one colour, each with its own coordinates, so neighbours in a
// row can merge into a single fill. The image test relies on this when it expects three fills for
// 5 x 3 art.
std::shared_ptr<const art::PixelArt> solid_art(std::uint8_t w, std::uint8_t h) {
    auto a = std::make_shared<art::PixelArt>();
    a->width = w;
    a->height = h;
    for (std::uint8_t y = 0; y < h; ++y)
        for (std::uint8_t x = 0; x < w; ++x) a->pixels.push_back({x, y, 200, 100, 50, 255});
    return a;
}

// The four fills of a one-pixel ring just outside r.
std::vector<Fill> ring(Rect r, graphics::Color c) {
    // The top and bottom strips are two pixels wider than r and take the corners, so the side
    // strips need only r's height and nothing is covered twice. For {100, 100, 34, 34} the top is
    // {99, 99, 36, 1} and the left is {99, 100, 1, 34}. The order top, bottom, left, right
    // matters, as callers compare whole lists of fills.
    return {{{r.x - 1, r.y - 1, r.w + 2, 1}, c}, {{r.x - 1, r.y + r.h, r.w + 2, 1}, c},
            {{r.x - 1, r.y, 1, r.h}, c}, {{r.x + r.w, r.y, 1, r.h}, c}};
}

TEST(Images, ArtIsDrawnUnscaledAndCentredAndAFallbackTextSizeFollowsTheBox) {
    WidgetHarness h;
    // 5 x 3 art in a 2 x 2 box overhangs: floor(-3 / 2) = -2 to the left, floor(-1 / 2) = -1 above.
    h.mount(image::Image::of(solid_art(5, 3), "?").size(Size::fixed(2), Size::fixed(2)), {10, 10, 2, 2});
    h.paint();
    ASSERT_EQ(h.fills().size(), 3u);  // one run per row
    // Rounding must go down, not towards zero: 10 - 2 = 8 and 10 - 1 = 9, where truncating -1.5
    // and -0.5 would give 9 and 10.
    EXPECT_EQ(h.fills()[0].area, (Rect{8, 9, 5, 1}));

    struct Case {
        float box;
        float text_px;
    };
    // The pairs straddle the two steps in size: 32 still gets 16 px text and 31 drops to 12, then
    // 16 keeps 12 and 15 drops to 10.
    for (const Case c : {Case{32, 16}, Case{31, 12}, Case{16, 12}, Case{15, 10}}) {
        SCOPED_TRACE(c.box);
        WidgetHarness f;
        // All four cases are laid out at 60 x 40, so the differing text sizes can come only from
        // the value given to square.
        f.mount(image::Image::of(nullptr, "No art").square(c.box).size(Size::fixed(60), Size::fixed(40)),
                {0, 0, 60, 40});
        f.paint();
        ASSERT_EQ(f.band().texts.size(), 1u);
        EXPECT_EQ(f.band().texts[0].size, c.text_px);
        // The expected position is worked out from the harness's own metrics at the same text
        // size, so the check doesn't depend on a particular font's widths.
        const float tw = f.ui->metrics.measure("No art", c.text_px), lh = f.ui->metrics.line_height(c.text_px);
        EXPECT_EQ(f.band().texts[0].x, std::floor((60 - tw) / 2));
        EXPECT_EQ(f.band().texts[0].y, std::floor((40 - lh) / 2));
        EXPECT_EQ(f.band().texts[0].color, token(88));
    }
}

TEST(Pictures, WellsRingsAndClicks) {
    WidgetHarness h;
    bool selected = false;
    struct App {
        bool selected;
    };
    // At 34 x 34 the well leaves one pixel on each side of a 32 x 32 item.
    const auto square = [](Picture p) { return std::move(p).size(Size::fixed(34), Size::fixed(34)); };
    h.mount(flex::Row{}
                .gap(10)
                .child(square(Picture::item(0x1234).on_click(Msg(std::string("clicked"))))
                           .keyed("active"))
                .child(square(Picture::item(0x1234)).keyed("inert"))
                .child(square(Picture::of({}).on_click(Msg(std::string("gold")))
                                  .selected_by([](const App& a) { return a.selected; })
                                  .target(Target::Green))
                           .keyed("sel")),
            {100, 100, 200, 34}, App{selected});
    // Each x is the one before plus 34 of width and 10 of gap: 100, 144, 188.
    const Rect a{100, 100, 34, 34}, b{144, 100, 34, 34}, c{188, 100, 34, 34};
    EXPECT_EQ(h.rect_of("w/active"), a);

    // Hovering the picture with a message rings it in grey; the item is centred in the well, 32 px.
    h.move(110, 110);
    h.paint();
    // The lists follow paint order, so a picture's rings come after its own well and before the
    // next picture's. The target ring is built around the inner 32 x 32 square, which puts its
    // strips on the well's outermost pixels, while the hover ring lies outside the well.
    EXPECT_EQ(h.fills(), well(a) + ring(a, token(53)) + well(b) + well(c) +
                             ring({c.x + 1, c.y + 1, 32, 32}, token(60)));
    // The third picture was made from an empty value and draws no item, hence two sprites for
    // three pictures.
    ASSERT_EQ(h.sprites.items.size(), 2u);
    EXPECT_EQ(h.sprites.items[0], (std::pair<std::uint64_t, Rect>{0x1234, {101, 101, 32, 32}}));

    // A picture without a message is no target: no ring under the pointer and no message.
    EXPECT_TRUE(strings_of(h.click(150, 110)).empty());
    EXPECT_EQ(strings_of(h.click(110, 110)), (std::vector<std::string>{"clicked"}));
    EXPECT_TRUE(strings_of(h.click(110, 110, RIGHT)).empty());

    // Selected and hovered: only the gold ring.
    h.frame(App{true});
    h.move(200, 110);
    h.paint();
    EXPECT_EQ(h.fills(), well(a) + well(b) + well(c) + ring(c, token(54)) +
                             ring({c.x + 1, c.y + 1, 32, 32}, token(60)));

    // In a faded window the item carries the faded flag.
    h.sprites.items.clear();
    // The record was emptied just before, so the first item found below comes from this
    // half-opacity paint and not from an earlier one.
    h.ui->paint_root_in("w", graphics::Layer::window(1), 0.5f, h.canvas, h.sprites);
    ASSERT_FALSE(h.sprites.items.empty());
    // The flag is ORed into the item's key, so whoever reads the key must allow for that extra
    // bit.
    EXPECT_EQ(h.sprites.items[0].first, 0x1234 | paint::CONTEXT_FADED_BIT);
}

TEST(Pictures, BoundSelectionAndTargetNotYetEvaluatedShowNoRing) {
    WidgetHarness h;
    // The widget is taken out of its element and never mounted, so no frame evaluates the two
    // closures before the first paint.
    picture::PictureWidget w = std::move(Picture::of({})
                                             .selected_by([](const TestApp&) { return true; })
                                             .target_by([](const TestApp&) { return Target::Red; }))
                                   .widget;
    paint::PaintCx cx{h.canvas, h.sprites, h.ui->theme, h.ui->metrics, 1.0f};
    // No root is being painted here to choose a layer, so the test sets one by hand before calling
    // paint.
    h.canvas.set_layer(graphics::Layer::window(1));
    w.paint(cx, {0, 0, 34, 34});
    EXPECT_EQ(h.fills(), well({0, 0, 34, 34}));
    EXPECT_FALSE(w.state().selected);
    // Binding runs both closures against the app. The changed state asks for a repaint, and the
    // paint below then shows both rings.
    EXPECT_EQ(w.bind(TestApp{}), bind::REPAINT);
    // Without this the first paint's well would still be queued and the next comparison would see
    // it too.
    h.queues.clear_fills();
    w.paint(cx, {0, 0, 34, 34});
    EXPECT_EQ(h.fills(), well({0, 0, 34, 34}) + ring({0, 0, 34, 34}, token(54)) + ring({1, 1, 32, 32}, token(62)));
}

TEST(Cards, ChoiceCardsHighlightSelectAndHandDownBlackInk) {
    struct App {
        // -1 matches no card, so nothing is selected in the first paint.
        int chosen = -1;
    };
    WidgetHarness h;
    h.mount(flex::Column{}
                .width(Size::fixed(150))
                .child(card::Card::choice_toned(Text::literal("Knight"), Text::literal("Level 8"), label::Tone::Gold)
                           .on_click(Msg(std::string("knight")))
                           .selected([](const App& a) { return a.chosen == 0; })
                           .keyed("knight"))
                .child(card::Card::choice_toned(Text::literal("Druid"), Text::literal("Level 3"), label::Tone::Green)
                           .keyed("druid")),
            {0, 0, 150, 40}, App{});
    EXPECT_EQ(h.rect_of("w/knight"), (Rect{0, 0, 150, 20}));
    EXPECT_EQ(h.rect_of("w/knight/label").x, 6.0f);
    const Rect value = h.rect_of("w/knight/value");
    EXPECT_FLOAT_EQ(value.x + value.w, 144.0f);  // pushed to the right edge by the filler

    // Under the pointer the card without a message still lightens, and sends nothing.
    h.move(20, 30);
    h.paint();
    EXPECT_EQ(h.fills()[0], (Fill{{0, 0, 150, 20}, token(72)}));
    // Index 5 is the second card's background: the first card's background and four more fills are
    // queued before it.
    EXPECT_EQ(h.fills()[5], (Fill{{0, 20, 150, 20}, token(73)}));
    EXPECT_TRUE(h.click(20, 30).empty());
    EXPECT_EQ(strings_of(h.click(20, 5)), (std::vector<std::string>{"knight"}));

    h.frame(App{0});
    h.paint();
    EXPECT_EQ(h.fills()[0], (Fill{{0, 0, 150, 20}, token(56)}));
    const auto& t = h.band().texts;
    // Each card queues its label and then its value, so 0 and 1 belong to the knight and 2 and 3
    // to the druid.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].color, token(57));
    EXPECT_EQ(t[1].color, token(57));  // the gold value turns black on the selected card
    // The unselected card's value keeps its green tone, so the black ink reaches only the selected
    // card's texts.
    EXPECT_EQ(t[3].color, token(61));
}

TEST(StateViews, AnEmptyViewCentresItsMutedMessageAndTheActionSixPixelsLower) {
    WidgetHarness h;
    h.mount(flex::Column{}
                .size(Size::fixed(200), Size::fixed(100))
                .child(state_view::StateView::empty(Text::literal("Nothing here")).keyed("empty")),
            {0, 0, 200, 100});
    h.paint();
    ASSERT_EQ(h.band().texts.size(), 1u);
    const auto& t = h.band().texts[0];
    const float tw = h.ui->metrics.measure("Nothing here", 10), lh = h.ui->metrics.line_height(10);
    EXPECT_EQ(t.color, token(90));
    EXPECT_EQ(t.x, std::floor((200 - tw) / 2));
    EXPECT_EQ(t.y, std::floor((100 - lh) / 2));

    layout::Layout l;
    l.width = Size::fixed(40);
    l.height = Size::fixed(10);
    WidgetHarness w;
    w.mount(flex::Column{}
                .size(Size::fixed(200), Size::fixed(100))
                .child(state_view::StateView::with(Text::literal("Empty"), label::Tone::Red, probe("go", l).keyed("go"))),
            {0, 0, 200, 100});
    // Message, gap and action are centred as one block of lh + 6 + 10. With a line height of 12
    // the block is 28 high and starts at 36, which puts the action at 36 + 12 + 6 = 54. Across,
    // (200 - 40) / 2 = 80.
    EXPECT_EQ(w.rect_of("w/go"), (Rect{80, (100 - lh - 6 - 10) / 2 + lh + 6, 40, 10}));
}

}  // namespace
}  // namespace kemu::ui::testing
