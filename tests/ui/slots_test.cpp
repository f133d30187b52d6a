// Item slots, status dots, new-content markers, the crosshair and the map pin, painted in a tree.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/crosshair.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/map_pin.hpp"
#include "ui/widgets/marks.hpp"
#include "ui/widgets/new_marker.hpp"
#include "ui/widgets/slot.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using layout::Size;
using slot::Slot;
using slot::SlotState;

// Packs a stack into one word: the id in the low 16 bits, the count from bit 16 up, so item(3031,
// 2) is 3031 + 2 * 65536 = 134103. The count is widened before the shift because a 16-bit value
// would otherwise shift as an int and overflow from 32768 on.
std::uint64_t item(std::uint16_t id, std::uint16_t count) { return id | std::uint64_t{count} << 16; }

// One-pixel edges lying inside r, in the order right, bottom, top, left. Fills are compared as an
// ordered list, so this order is part of the expectation. The edges run full length and share
// their corner pixels.
std::vector<Fill> frame_in(Rect r, graphics::Color c) {
    return {{{r.x + r.w - 1, r.y, 1, r.h}, c}, {{r.x, r.y + r.h - 1, r.w, 1}, c}, {{r.x, r.y, r.w, 1}, c},
            {{r.x, r.y, 1, r.h}, c}};
}

TEST(Slots, ASlotIs34PixelsAndPrintsItsCountFromTwoUnlessHidden) {
    struct Case {
        std::uint16_t count;
        bool hide;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases{{1, false, {}}, {2, false, {"2"}}, {2, true, {}}, {100, false, {"100"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        WidgetHarness h;
        SlotState s;
        s.item = item(3031, c.count);
        s.hide_count = c.hide;
        // The mounted element is looked up as "w" whatever its own key; children follow as paths
        // such as "w/box".
        h.mount(Slot::of(s).keyed("s"), {50, 60, 34, 34});
        EXPECT_EQ(h.rect_of("w"), (Rect{50, 60, 34, 34}));
        h.paint();
        EXPECT_EQ(h.fills(), well({50, 60, 34, 34}));
        ASSERT_EQ(h.sprites.items.size(), 1u);
        // The sprite sits one pixel inside the slot on each side: 50 + 1, 60 + 1, and 34 - 2 = 32
        // for its size.
        EXPECT_EQ(h.sprites.items[0].second, (Rect{51, 61, 32, 32}));
        EXPECT_EQ(h.texts(), c.texts);
        if (!c.texts.empty()) {
            const auto& t = h.band().texts.back();
            // The count is right-aligned: its measured width at size 10 is taken back from x = 82,
            // two pixels short of the slot's right edge, then floored to a whole pixel. Its top is
            // at y = 83, so ten rows end one pixel above the bottom.
            EXPECT_EQ(t.x, std::floor(50 + 34 - 2 - h.ui->metrics.measure(c.texts[0], 10)));
            EXPECT_EQ(t.y, 60 + 34 - 1 - 10);
            EXPECT_EQ(t.color, token(92));
            EXPECT_EQ(t.outline, token(15));
        }
    }
}

TEST(Slots, CooldownsDarkenFromTheTopAndAlwaysPrintTheSeconds) {
    // The height is the fraction of the 32 inner rows, held between 0 and 32: 0.5 gives 16, 1.2
    // gives 32, and a negative fraction or NaN gives 0.
    EXPECT_EQ(slot::cooldown_height(0.5f), 16.0f);
    EXPECT_EQ(slot::cooldown_height(1.2f), 32.0f);
    EXPECT_EQ(slot::cooldown_height(-1.0f), 0.0f);
    EXPECT_EQ(slot::cooldown_height(std::nanf("")), 0.0f);
    struct Case {
        float fraction;
        std::uint32_t seconds;
        std::optional<float> rows;
    };
    // The second case has nothing left to darken, yet its "0" must still be printed.
    for (const Case c : {Case{0.5f, 12, 16}, Case{-1, 0, std::nullopt}}) {
        SCOPED_TRACE(c.fraction);
        WidgetHarness h;
        SlotState s;
        s.cooldown = slot::Cooldown{c.fraction, c.seconds};
        h.mount(Slot::of(s), {0, 0, 34, 34});
        h.paint();
        std::vector<Fill> want = well({0, 0, 34, 34});
        // The shade begins at row 1, inside the border; at 0.5 it covers rows 1 to 16. A height of
        // zero must add no fill at all, not an empty one.
        if (c.rows) want.push_back({{1, 1, 32, *c.rows}, token(67)});
        EXPECT_EQ(h.fills(), want);
        const std::string sec = std::to_string(c.seconds);
        // Stops the test here if the text is missing, since the next lines index the first entry.
        ASSERT_EQ(h.texts(), std::vector<std::string>{sec});
        EXPECT_EQ(h.band().texts[0].x, std::floor((34 - h.ui->metrics.measure(sec, 9)) / 2));
        EXPECT_EQ(h.band().texts[0].y, 34 - 2 - 9);
        EXPECT_TRUE(h.band().texts[0].outline.has_value());
    }
}

TEST(Slots, MarksBarAccentAndTargetPaintInOrder) {
    WidgetHarness h;
    SlotState s;
    s.marked = true;
    s.bar = tokens::Srgb8{1, 2, 3, 255};
    s.accent = true;
    s.target = picture::Target::Red;
    s.selected = true;
    h.mount(Slot::of(s), {10, 10, 34, 34});
    h.paint();
    const Rect r{10, 10, 34, 34};
    // This ring lies one pixel outside the slot, from 9 to 44. Its top and bottom own the corners
    // and its sides are two shorter, so unlike frame_in no pixel is painted twice.
    const std::vector<Fill> gold_ring{{{9, 9, 36, 1}, token(54)}, {{9, 44, 36, 1}, token(54)},
                                      {{9, 10, 1, 34}, token(54)}, {{44, 10, 1, 34}, token(54)}};
    const std::vector<Fill> target{{{10, 10, 34, 1}, token(62)}, {{10, 43, 34, 1}, token(62)},
                                   {{10, 11, 1, 32}, token(62)}, {{43, 11, 1, 32}, token(62)}};
    const std::vector<Fill> inner_well{{{42, 11, 1, 32}, token(6)}, {{11, 42, 32, 1}, token(6)},
                                       {{11, 11, 32, 1}, token(5)}, {{11, 11, 1, 32}, token(5)}};
    // The bar takes the last two inner rows, 41 and 42, in the colour given by the state.
    const std::vector<Fill> bar{{{11, 41, 32, 2}, tokens::Srgb8{1, 2, 3, 255}.to_color()}};
    // All the states are set at once so that one list fixes their stacking: a later fill covers an
    // earlier one where they overlap, and the target comes last.
    EXPECT_EQ(h.fills(), well(r) + gold_ring + frame_in(r, token(65)) + inner_well + bar + frame_in(r, token(54)) +
                             target);
}

TEST(Slots, HoverClicksAndTheDisabledSlot) {
    WidgetHarness h;
    SlotState s;
    s.item = item(100, 1);
    h.mount(flex::Row{}
                .child(Slot::of(s).on_click(Msg(std::string("use"))).keyed("on"))
                .child(Slot::of(s).on_click(Msg(std::string("never"))).disabled().keyed("off")),
            {0, 0, 68, 34});
    h.move(5, 5);
    h.paint();
    // The ring's right side, at x = 34, falls on the first column of the neighbouring slot, whose
    // well is painted afterwards.
    const std::vector<Fill> grey_ring{{{-1, -1, 36, 1}, token(53)}, {{-1, 34, 36, 1}, token(53)},
                                      {{-1, 0, 1, 34}, token(53)}, {{34, 0, 1, 34}, token(53)}};
    EXPECT_EQ(h.fills(), well({0, 0, 34, 34}, 55) + grey_ring + well({34, 0, 34, 34}));
    EXPECT_EQ(strings_of(h.click(5, 5)), (std::vector<std::string>{"use"}));
    // x = 40 is inside the second slot, which has a message of its own but must not send it while
    // disabled.
    EXPECT_TRUE(h.click(40, 5).empty());

    // The disabled slot under the pointer keeps the plain well and draws its item faded.
    h.sprites.items.clear();
    h.move(40, 6);
    h.paint();
    EXPECT_EQ(h.fills(), well({0, 0, 34, 34}) + well({34, 0, 34, 34}));
    ASSERT_EQ(h.sprites.items.size(), 2u);
    EXPECT_EQ(h.sprites.items[0].first, item(100, 1));
    // Fading travels as an extra bit in the item word; id and count stay as they were.
    EXPECT_EQ(h.sprites.items[1].first, item(100, 1) | slot::ITEM_FADED_BIT);
}

TEST(Marks, DotsMarkersCrosshairAndPin) {
    struct App {
        std::uint8_t dot = marks::DOT_RED;
        bool fresh = true;
    };
    // A 6 by 6 square without its four corner pixels, one fill per row.
    const auto cut_square = [](float x, float y, graphics::Color c) {
        return std::vector<Fill>{{{x + 1, y, 4, 1}, c}, {{x, y + 1, 6, 1}, c}, {{x, y + 2, 6, 1}, c},
                                 {{x, y + 3, 6, 1}, c}, {{x, y + 4, 6, 1}, c}, {{x + 1, y + 5, 4, 1}, c}};
    };
    // Not yet evaluated: the dot is grey and the marker hidden.
    {
        WidgetHarness h;
        // The widgets are taken out of their elements and painted directly, so no frame has run
        // their functions on an App.
        marks::DotWidget dot = std::move(marks::Dot::bound([](const App& a) { return a.dot; })).widget;
        new_marker::MarkerWidget marker =
            std::move(new_marker::NewMarker::dot([](const App& a) { return a.fresh; })).widget;
        paint::PaintCx cx{h.canvas, h.sprites, h.ui->theme, h.ui->metrics, 1.0f};
        h.canvas.set_layer(graphics::Layer::window(1));
        dot.paint(cx, {0, 0, 6, 6});
        marker.paint(cx, {0, 0, 6, 6});
        EXPECT_EQ(h.fills(), cut_square(0, 0, token(90)));
    }
    WidgetHarness h;
    layout::Layout fixed;
    fixed.width = Size::fixed(20);
    fixed.height = Size::fixed(10);
    // With gaps of 4 the children start at x = 0, 10, 20 and 44: 6 + 4, 6 + 4, then 20 + 4.
    h.mount(flex::Row{}
                .gap(4)
                .child(marks::Dot::bound([](const App& a) { return a.dot; }).size(Size::fixed(6), Size::fixed(6)))
                .child(marks::Dot::of(marks::DOT_GREEN).size(Size::fixed(6), Size::fixed(6)))
                .child(probe("box", fixed)
                           .keyed("box")
                           .child(new_marker::NewMarker::ring([](const App& a) { return a.fresh; })))
                .child(new_marker::NewMarker::dot([](const App& a) { return a.fresh; })
                           .size(Size::fixed(6), Size::fixed(6))),
            {0, 0, 100, 10}, App{});
    // The ring is anchored: the box keeps its own size, the marker covers it.
    EXPECT_EQ(h.rect_of("w/box"), (Rect{20, 0, 20, 10}));
    h.paint();
    const graphics::Color gold = token(54);
    // The same shape as cut_square, but the marker paints its four middle rows as one fill.
    const std::vector<Fill> dot{{{45, 0, 4, 1}, gold}, {{44, 1, 6, 4}, gold}, {{45, 5, 4, 1}, gold}};
    EXPECT_EQ(h.fills(), cut_square(0, 0, token(62)) + cut_square(10, 0, token(60)) +
                             frame_in({20, 0, 20, 10}, gold) + dot);
    // A new frame with other state is enough, without mounting again: the bound dot turns grey and
    // both markers vanish, while the dot made with a fixed value stays green.
    h.frame(App{marks::DOT_GREY, false});
    h.paint();
    EXPECT_EQ(h.fills(), cut_square(0, 0, token(90)) + cut_square(10, 0, token(60)));

    // Crosshair: a black outline under two 2-pixel gold arms.
    WidgetHarness c;
    c.mount(Element::make(crosshair::CrossWidget{}).with_layout([] {
        layout::Layout l;
        l.width = Size::fixed(18);
        l.height = Size::fixed(18);
        return l;
    }()),
            {100, 100, 18, 18});
    c.paint();
    const graphics::Color black = tokens::Srgb8{0, 0, 0, 255}.to_color();
    // Each gold arm is centred, 100 + 8 = 108, and its outline is one pixel larger all round. Both
    // outlines come first; otherwise the second would cut through the first gold arm at the
    // crossing.
    EXPECT_EQ(c.fills(), (std::vector<Fill>{{{99, 107, 20, 4}, black}, {{107, 99, 4, 20}, black},
                                            {{100, 108, 18, 2}, gold}, {{108, 100, 2, 18}, gold}}));

    const auto pin = map_pin::pin_fills(tokens::client_theme(), 0, 0);
    // The 27 fills are 15 outer rows (0 to 14), 11 inner rows (15 to 25) and the centre. The pin
    // is centred on the given point, so the widest rows, 7 and 20, lie at y = 0.
    ASSERT_EQ(pin.size(), 27u);
    EXPECT_EQ(pin[0].first, (Rect{0, -7, 1, 1}));
    EXPECT_EQ(pin[7].first, (Rect{-7, 0, 15, 1}));
    EXPECT_EQ(pin[14].first, (Rect{0, 7, 1, 1}));
    EXPECT_EQ(pin[15].second, tokens::client_theme()[54]);
    EXPECT_EQ(pin[20].first, (Rect{-5, 0, 11, 1}));
    EXPECT_EQ(pin[26], (std::pair<Rect, tokens::Srgb8>{{-1, -1, 3, 3}, tokens::client_theme()[15]}));
}

}  // namespace
}  // namespace kemu::ui::testing
