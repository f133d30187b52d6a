// Labels and key-value lines in a tree: measuring, cutting with "…" (after shrinking down to a floor, for a
// label that has one), the tooltip of a cut label, colours and inks, change levels, and the key giving way to
// the value.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/card.hpp"
#include "ui/widgets/flex.hpp"
#include "ui/widgets/key_value.hpp"
#include "ui/widgets/label.hpp"

namespace kemu::ui::testing {
namespace {

using namespace kemu::ui::widgets;
using label::Label;
using label::Tone;
using strings::Text;

float width10(const Ui& ui, std::string_view s) { return ui.metrics.measure(s, 10); }

TEST(Labels, TheTwelveTonesAreTheirThemeTokens) {
    const std::vector<std::size_t> want{88, 89, 90, 91, 92, 93, 54, 61, 63, 64, 57, 65};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(label::tone_token(static_cast<Tone>(i)), want[i]) << i;
}

TEST(Labels, ALabelMeasuresItsTextAndCutsItWithAnEllipsisAndATooltipWhenNarrower) {
    const std::string text = "Experience points";
    struct Case {
        float less;  // how much narrower than the text the label is
        bool cut;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.less);
        WidgetHarness h;
        const float w = width10(*h.ui, text);
        // A pointer target holding the label, as a panel or a button would.
        h.mount(probe("panel", [](Probe& p) { p.hit_kind = input::Solid; })
                    .child(Label::of(Text::literal(text)).width(layout::Size::fixed(w - c.less)).keyed("l")),
                {0, 0, 300, 40});
        const Rect r = h.rect_of("w/l");
        EXPECT_EQ(r.h, h.ui->metrics.line_height(10));
        h.paint();
        ASSERT_EQ(h.texts().size(), 1u);
        const std::string shown = h.texts()[0];
        if (c.cut) {
            EXPECT_EQ(shown, "Experience poi…");
        } else {
            EXPECT_EQ(shown, text);
        }
        // After the pointer rests 400 ms on it, the tooltip shows the whole text exactly when it was cut.
        h.move(5, 5);
        h.now_ms += 400;
        h.paint();
        const auto tips = h.texts(graphics::Layer::overlay());
        if (c.cut) {
            EXPECT_EQ(tips, (std::vector<std::string>{text}));
        } else {
            EXPECT_TRUE(tips.empty());
        }
    }
}

TEST(Labels, CutTextsTooNarrowRightAlignedAndOutlined) {
    WidgetHarness h;
    const std::string text = "Gold coins";
    // Room for "Gold …" but not "Gold c…": the space before the cut is dropped.
    const float cut_room = width10(*h.ui, "Gold …") + 0.5f;
    h.mount(flex::Column{}
                .child(Label::of(Text::literal(text)).width(layout::Size::fixed(3)).keyed("tiny"))
                .child(Label::of(Text::literal(text)).right_aligned().width(layout::Size::fixed(cut_room)).keyed("right"))
                .child(Label::of(Text::literal("Hp")).outlined().keyed("outline")),
            {10, 0, 300, 100});
    h.paint();
    const auto& t = h.band().texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "…");
    EXPECT_EQ(t[1].text, "Gold…");
    // The cut text ends at the rectangle's right edge (x floored to whole pixels).
    EXPECT_EQ(t[1].x, std::floor(10 + cut_room - width10(*h.ui, "Gold…")));
    // The text in its tone over an outline in token 15.
    EXPECT_EQ(t[2].text, "Hp");
    EXPECT_EQ(t[2].color, token(88));
    EXPECT_EQ(t[2].outline, token(15));
}

TEST(Labels, AShrinkingLabelDrawsATooWideTextSmallerDownToItsFloorBeforeCuttingIt) {
    const std::string text = "Bestiary Tracker";
    struct Case {
        float zoom;
        float room;        // the label's width, in pixels at the text's size
        float floor_px;
        float drawn_px;    // the size the text is drawn at
        bool cut;
    };
    WidgetHarness m;
    const auto width = [&](float px) { return m.ui->metrics.measure(text, px); };
    const Case cases[] = {
        {1.0f, width(12), 12, 12, false},        // it fits: drawn as it is
        {1.0f, width(12) - 1, 12, 12, true},     // the floor is its own size: cut
        {1.5f, width(18), 12, 18, false},        // fits at 150 %
        {1.5f, width(15) + 0.5f, 12, 15, false}, // two steps down (18, 16.5, 15)
        {1.5f, width(12), 12, 12, false},        // down to the floor
        {1.5f, width(12) - 1, 12, 12, true},     // not even there: cut at the floor
        {1.5f, width(13.5f), 0, 18, true},       // no floor: cut at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " room " << c.room << " floor " << c.floor_px);
        scale::set_text_zoom(c.zoom);
        WidgetHarness h;
        auto label = Label::of(Text::literal(text)).text_size(12).width(layout::Size::fixed(c.room)).keyed("l");
        if (c.floor_px > 0) label = std::move(label).shrink_to_fit(c.floor_px);
        h.mount(flex::Column{}.child(std::move(label)), {0, 0, 400, 40});
        h.paint();
        ASSERT_EQ(h.band().texts.size(), 1u);
        const auto& t = h.band().texts[0];
        EXPECT_FLOAT_EQ(t.size, c.drawn_px);
        EXPECT_EQ(t.text != text, c.cut) << t.text;
    }
    scale::set_text_zoom(1.0f);
}

TEST(Labels, InkOverridesEveryColourAndBoundColoursRepaintOnlyWhenTheyChange) {
    struct App {
        tokens::Srgb8 colour{1, 2, 3, 255};
        std::string name = "Alda";
        bool selected = true;
    };
    App app;
    WidgetHarness h;
    const tokens::Srgb8 fixed{9, 9, 9, 255};
    h.mount(card::Card{}
                .column()
                .selected([](const App& a) { return a.selected; })
                .child(Label::of(Text::literal("fixed")).colour(fixed))
                .child(Label::bound([](const App& a) { return Text::literal(a.name); })
                           .colour_bound([](const App& a) { return a.colour; }))
                .child(Label::of(Text::literal("tone")).tone(Tone::Red))
                .child(key_value::KeyValue::of(Text::literal("Level"), "8").tone(Tone::Green)),
            {0, 0, 200, 100}, app);
    h.paint();
    ASSERT_EQ(h.texts(), (std::vector<std::string>{"fixed", "Alda", "tone", "Level", "8"}));
    for (const auto& t : h.band().texts) EXPECT_EQ(t.color, token(57)) << t.text;  // the selected card's ink

    app.selected = false;
    EXPECT_EQ(h.frame(app), bind::REPAINT);
    h.paint();
    const auto& t = h.band().texts;
    EXPECT_EQ(t[0].color, fixed.to_color());
    EXPECT_EQ(t[1].color, app.colour.to_color());
    EXPECT_EQ(t[2].color, token(63));
    EXPECT_EQ(t[3].color, token(88));
    EXPECT_EQ(t[4].color, token(61));

    // The same values again change nothing; a new colour repaints; a new text lays out again.
    EXPECT_EQ(h.frame(app), bind::UNCHANGED);
    app.colour = {4, 5, 6, 255};
    EXPECT_EQ(h.frame(app), bind::REPAINT);
    app.name = "Bertil";
    EXPECT_EQ(h.frame(app), bind::RELAYOUT);
}

TEST(Labels, ABoundColourNotYetEvaluatedUsesTheTone) {
    label::LabelWidget w = std::move(Label::of(Text::literal("x")).tone(Tone::Gold).colour_bound(
                                         [](const TestApp&) { return tokens::Srgb8{1, 1, 1, 255}; }))
                               .widget;
    EXPECT_EQ(w.own_colour(tokens::client_theme()), tokens::client_theme()[54]);
}

TEST(KeyValueLines, MeasureAndPaintKeyLeftValueRightAndTheKeyGivesWay) {
    struct App {
        std::string value = "1,234";
    };
    WidgetHarness h;
    const auto& m = h.ui->metrics;
    const float full = m.measure("Experience", 10) + 6 + m.measure("1,234", 10);
    h.mount(flex::Column{}
                .child(key_value::KeyValue::bound(Text::literal("Experience"), [](const App& a) { return a.value; })
                           .keyed("auto"))
                .child(key_value::KeyValue::of(Text::literal("Experience"), "1,234")
                           .width(layout::Size::fixed(m.measure("1,234", 10) - 4))
                           .keyed("narrow")),
            {0, 0, 300, 100}, App{});
    const Rect a = h.rect_of("w/auto");
    EXPECT_FLOAT_EQ(a.w, full);
    EXPECT_EQ(a.h, 16.0f);
    h.paint();
    const auto& t = h.band().texts;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].text, "Experience");
    EXPECT_EQ(t[0].y, 3.0f);
    EXPECT_EQ(t[1].x, std::floor(full - m.measure("1,234", 10)));
    EXPECT_EQ(t[1].color, token(88));
    // Narrower than its value: the key is "…" and the value overflows to the left.
    EXPECT_EQ(t[2].text, "…");
    EXPECT_EQ(t[3].text, "1,234");
    EXPECT_EQ(t[3].x, -4.0f);
    EXPECT_EQ(t[3].y, 19.0f);

    // A new value only repaints.
    EXPECT_EQ(h.frame(App{"99"}), bind::REPAINT);
}

}  // namespace
}  // namespace kemu::ui::testing
