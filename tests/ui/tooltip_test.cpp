// Tooltip boxes: their size from lines and lead, their colours with and without the title look, the tooltip
// widget in a tree and the tree's own hover tooltip.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/tooltip.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::tooltip::paint_tooltip;
using widgets::tooltip::paint_tooltip_lead;
using widgets::tooltip::Tooltip;
using widgets::tooltip::tooltip_size;

// The zoom is a setting outside any object, which tooltip_size reads without taking it as an
// argument. The destructor puts back 1, not the earlier value, so a Zoom inside another would end
// the outer one's effect early.
struct Zoom {
    explicit Zoom(float z) { scale::set_text_zoom(z); }
    ~Zoom() { scale::set_text_zoom(1); }
};

TEST(Tooltips, SizeIsTheWidestRowPlusPaddingAndOneTextSizePerLine) {
    WidgetHarness h;
    const auto& m = h.ui->metrics;
    // lead tells "no lead" (nullopt) from "an empty lead" (""): the empty one still adds its 6 px
    // gap to the width. The height is lines times text size plus 12, so three lines at 18 px give
    // 54 + 12 = 66.
    struct Case {
        const char* text;
        std::optional<const char*> lead;
        float zoom;
        float width, height;
    };
    // The text sizes in use: 12 px at zoom 1 and 12 * 1.5 = 18 px at zoom 1.5. A line feed at the
    // end opens one more row, hence 2 * 12 + 12 = 36 for that case, and an empty text still has
    // one row, hence 24.
    const float s12 = 12, s18 = 18;
    const Case cases[] = {
        {"Hello there", std::nullopt, 1, std::ceil(m.measure("Hello there", s12) + 12), 24},
        {"Hello there", "Ctrl+H", 1, std::ceil(m.measure("Ctrl+H", s12) + 6 + m.measure("Hello there", s12) + 12), 24},
        {"an empty lead still takes its gap", "", 1, std::ceil(6 + m.measure("an empty lead still takes its gap", s12) + 12),
         24},
        {"a\nwider second line\nc", std::nullopt, 1.5f, std::ceil(m.measure("wider second line", s18) + 12), 66},
        {"ends with a line feed\n", std::nullopt, 1, std::ceil(m.measure("ends with a line feed", s12) + 12), 36},
        {"", std::nullopt, 1, 12, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Must be set before tooltip_size runs, and ends with the loop's pass, so the next case
        // starts from zoom 1 again.
        Zoom zoom(c.zoom);
        const auto [w, hh] = tooltip_size(m, c.text, c.lead ? std::optional<std::string_view>(*c.lead) : std::nullopt);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(hh, c.height);
    }
}

TEST(Tooltips, PaintTheBoxThenEachLineOnItsRowAndTheLeadAfterTheFirst) {
    WidgetHarness h;
    paint::PaintCx cx(h.canvas, h.sprites, h.ui->theme, h.ui->metrics, 1.0f);
    // 48 px high is what three rows need: 3 * 12 + 12. The rows start at 50 + 6 = 56, then 68 and
    // 80.
    const Rect box{100, 50, 120, 48};
    // Theme indices of the first line and of the lines after it. Without the title look both are
    // 88; with it the first line is 92 and the rest 90. The lead is 90 in both looks.
    struct Case {
        bool title;
        std::size_t first, rest;
    };
    for (const Case c : {Case{false, 88, 88}, Case{true, 92, 90}}) {
        SCOPED_TRACE(c.title);
        // One harness serves both passes, so what the pass before has queued must go first, or the
        // counts below would include it.
        h.queues.clear_fills();
        h.queues.clear_texts();
        paint_tooltip_lead(cx, box, "First\n\nThird", "lead", c.title);
        const auto fills = h.all_fills();
        // The background, then the four bevel strips. The checks pick the first and the last
        // strip: the bottom one starts at 50 + 48 - 2 = 96.
        ASSERT_EQ(fills.size(), 5u);
        EXPECT_EQ(fills[0].area, box);
        EXPECT_EQ(fills[0].color, token(0));
        EXPECT_EQ(fills[1].area, (Rect{100, 50, 120, 2}));  // raised 2 px bevel: light top
        EXPECT_EQ(fills[1].color, token(1));
        EXPECT_EQ(fills[4].area, (Rect{100, 96, 120, 2}));  // dark bottom
        EXPECT_EQ(fills[4].color, token(2));
        const auto texts = h.all_texts();
        ASSERT_EQ(texts.size(), 3u);  // the empty line draws nothing but keeps its row
        EXPECT_EQ(texts[0].text, "First");
        EXPECT_EQ((std::pair{texts[0].x, texts[0].y}), (std::pair{106.0f, 56.0f}));
        EXPECT_EQ(texts[0].color, token(c.first));
        EXPECT_EQ(texts[1].text, "Third");
        EXPECT_EQ((std::pair{texts[1].x, texts[1].y}), (std::pair{106.0f, 56.0f + 24}));
        EXPECT_EQ(texts[1].color, token(c.rest));
        EXPECT_EQ(texts[2].text, "lead");
        // The lead follows the width of the first line alone: 106 is the box's left edge plus 6 px
        // padding, and a further 6 px gap parts the two. The sum is floored to put the text on a
        // whole pixel.
        EXPECT_EQ(texts[2].x, std::floor(106 + h.ui->metrics.measure("First", 12) + 6));
        EXPECT_EQ(texts[2].y, 56.0f);
        EXPECT_EQ(texts[2].color, token(90));
    }
    // An empty lead draws nothing.
    h.queues.clear_texts();
    // The same empty lead that widens the box in the size test adds no text here, so the one text
    // is the line itself.
    paint_tooltip(cx, box, "Only", "");
    EXPECT_EQ(h.all_texts().size(), 1u);
}

TEST(Tooltips, TheWidgetMeasuresAndPaintsItsBoxInATree) {
    WidgetHarness h;
    // The root is given 300 x 200, but the tooltip inside it must keep its own measured size and
    // not stretch to fill the root.
    h.open_at(probe("w").child(Element(Tooltip::make(strings::Text::literal("Use with"),
                                                     strings::Text::literal("(1)")))
                                   .keyed("tip")),
              "w", {40, 30, 300, 200});
    h.frame();
    const Rect r = h.rect_of("w/tip");
    const auto [w, hh] = tooltip_size(h.ui->metrics, "Use with", "(1)");
    EXPECT_EQ(r, (Rect{40, 30, w, hh}));
    h.paint();
    ASSERT_EQ(h.all_texts().size(), 2u);
    // The root's corner plus the 6 px padding: 40 + 6 and 30 + 6. Colour 88 below is the look
    // without a title.
    EXPECT_EQ((std::pair{h.all_texts()[0].x, h.all_texts()[0].y}), (std::pair{46.0f, 36.0f}));
    EXPECT_EQ(h.all_texts()[0].color, token(88));
    EXPECT_EQ(h.all_fills()[0].area, r);
}

TEST(Tooltips, TheHoverTooltipShowsTheLeadOnItsFirstRow) {
    WidgetHarness h;
    h.open_at(probe("w", [](Probe& p) { p.hit_kind = input::Solid; })
                  .tooltip_key(strings::Text::literal("Save"), strings::Text::literal("Ctrl+S")),
              "w", {0, 0, 300, 200});
    h.frame();
    h.move(100, 100);
    // The clock stands still unless the test moves it. It has to advance between the move and the
    // paint, because the delay is counted from the move.
    h.now_ms += 400;  // the paint happens 400 ms after the move
    h.paint();
    // Reads the overlay layer's queue alone, so the tooltip must be painted there and not in the
    // layer of the window it belongs to.
    const auto& texts = h.queues.band(graphics::queue_index(graphics::Layer::overlay())).texts;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Save");
    // The box opens 12 px right of the pointer and 16 px below it, and its padding adds 6 px both
    // ways: the text starts at 118, 122.
    EXPECT_EQ((std::pair{texts[0].x, texts[0].y}), (std::pair{100.0f + 12 + 6, 100.0f + 16 + 6}));
    EXPECT_EQ(texts[1].text, "Ctrl+S");
    EXPECT_EQ(texts[1].y, texts[0].y);
    EXPECT_EQ(texts[1].x, std::floor(118 + h.ui->metrics.measure("Save", 12) + 6));
}

TEST(Tooltips, ATabsTooltipLeavesWithThePointerAndTheButtonNowUnderItWaitsItsOwnDelay) {
    // A tall button, and a tab in a window opened over its top.
    struct Case {
        const char* name;
        bool raised;  // else the pointer moves
    };
    for (const Case c : {Case{"the pointer moves from the tab onto the button", false},
                         Case{"the button's window comes up over the tab under a still pointer", true}}) {
        SCOPED_TRACE(c.name);
        WidgetHarness h;
        const auto solid = [](Probe& p) { p.hit_kind = input::Solid; };
        // The button covers y 10 to 78 and the tab y 10 to 28 at the same x. The tab is opened
        // second and so lies on top: at y 19 the pointer is over both and the tab gets it, at y 69
        // it is over the button alone.
        h.open_at(probe("button", solid).tooltip_key(strings::Text::literal("Close")), "button", {20, 10, 60, 68});
        h.open_at(probe("tab", solid).tooltip_key(strings::Text::literal("Bestiary")), "tab", {20, 10, 60, 18});
        h.frame();
        h.move(40, 19);
        h.now_ms += 400;
        h.paint();
        ASSERT_TRUE(h.text_of("Bestiary"));
        if (c.raised) {
            // No pointer event is sent here, so the change of what lies under the pointer has to
            // be noticed by the frame that follows.
            h.ui->raise("button");
        } else {
            h.move(40, 69);
        }
        h.frame();
        h.paint();
        EXPECT_FALSE(h.text_of("Bestiary"));
        // No time has passed since the change. The 400 ms already spent on the tab must not count
        // for the button, or its tooltip would show at once.
        EXPECT_FALSE(h.text_of("Close")) << "shown before its delay";
        h.now_ms += 400;
        h.paint();
        EXPECT_FALSE(h.text_of("Bestiary"));
        EXPECT_TRUE(h.text_of("Close"));
    }
}

// A button's tooltip ends when the button opens its popup (a menu below it, under the still pointer): the
// menu, not the words about the button, stands there. Closed again, the button shows its tooltip.
TEST(Tooltips, AButtonsTooltipEndsWhileThePopupItOpenedIsOpen) {
    WidgetHarness h;
    h.open_at(probe("more",
                    [](Probe& p) {
                        p.hit_kind = input::Solid;
                        p.click_msg = false;
                        // The menu spans y 40 to 100 while the pointer rests at y 20, still on the
                        // button. So the tooltip has to end because the popup is open, not because
                        // something covers the pointer.
                        p.make_popup = []() -> std::optional<RootSpec> {
                            layout::Layout l;
                            l.width = layout::Size::fixed(80);
                            l.height = layout::Size::fixed(60);
                            RootSpec menu = root_spec(probe("menu", l), "menu", RootKind::overlay());
                            menu.placement = layout::RootPlacement::at({20, 40, 80, 60});
                            return menu;
                        };
                    })
                  .tooltip_key(strings::Text::literal("More")),
              "more", {20, 10, 24, 24});
    h.frame();
    h.move(30, 20);
    h.now_ms += 400;
    h.paint();
    ASSERT_TRUE(h.text_of("More"));

    // Pressed and released with no move between, so the pointer rests on the button throughout.
    // The frame has to run before the menu is looked for.
    h.press(LEFT);
    h.release(LEFT);
    h.frame();
    ASSERT_TRUE(h.ui->is_open("menu"));
    // Two waits of 400 ms each: the tooltip must stay away as long as the menu is open, and not
    // merely start its delay afresh.
    for (int rest = 0; rest < 2; ++rest) {
        h.now_ms += 400;
        h.paint();
        EXPECT_FALSE(h.text_of("More")) << "over the menu it opened";
    }
    // A second click on the same spot closes the menu again.
    h.press(LEFT);
    h.release(LEFT);
    h.frame();
    ASSERT_FALSE(h.ui->is_open("menu"));
    h.now_ms += 400;
    h.paint();
    EXPECT_TRUE(h.text_of("More"));
}

// A node's tooltip stands only over its own root, and only while the pointer is in the window: a window opened
// over a resting pointer covers the cell the pointer last moved onto (its tooltip goes, and comes back when that
// window closes), so does a root of the cell's own band raised over it (a floating panel over a docked one),
// while one lying beneath leaves it; and the pointer leaving the window rests on nothing of it.
TEST(Tooltips, ACellsTooltipGoesUnderAWindowOpenedOverItAndWhenThePointerLeaves) {
    const auto solid = [](Probe& p) { p.hit_kind = input::Solid; };
    // Opens a root of the base kind over 0, 0 to 200, 120, which contains the whole cell at 20, 40
    // to 60, 80.
    const auto open_base = [&](WidgetHarness& h, std::string_view name) {
        RootSpec panel = root_spec(probe(std::string(name), solid), name, RootKind::base());
        panel.placement = layout::RootPlacement::at({0, 0, 200, 120});
        h.ui->open(std::move(panel));
    };
    // An empty uncover means that the cover step must leave the tooltip standing. With an uncover
    // the tooltip must go, and come back after it.
    struct Case {
        const char* name;
        std::function<void(WidgetHarness&)> cover;
        std::function<void(WidgetHarness&)> uncover;
        RootKind cell = RootKind::bar();
    };
    const Case cases[] = {
        {"a panel of its band raised over the docked panel's cell", [&](WidgetHarness& h) { open_base(h, "floating"); },
         [](WidgetHarness& h) { h.ui->close("floating"); }, RootKind::base()},
        {"a panel of its band beneath the raised panel of the cell",
         [&](WidgetHarness& h) {
             // Opened last, the new panel would lie over the cell; raising "bar" before the next
             // frame puts the cell's root back on top.
             open_base(h, "docked");
             h.ui->raise("bar");
         },
         nullptr, RootKind::base()},
        {"a window opens over the bar's cell",
         [&](WidgetHarness& h) { h.open_at(probe("picker", solid), "picker", {0, 0, 200, 120}); },
         [](WidgetHarness& h) { h.ui->close("picker"); }},
        {"a window opens beside the cell", [&](WidgetHarness& h) { h.open_at(probe("picker", solid), "picker", {150, 0, 50, 50}); },
         nullptr},
        {"the pointer leaves the window", [](WidgetHarness& h) { h.send(platform::input::PointerLeft{}); },
         [](WidgetHarness& h) { h.move(42, 62); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetHarness h;
        RootSpec bar = root_spec(probe("cell", solid).tooltip_key(strings::Text::literal("F1: heal")), "bar", c.cell);
        bar.placement = layout::RootPlacement::at({20, 40, 40, 40});
        h.ui->open(std::move(bar));
        h.frame();
        // The middle of the cell. The picker opened beside it starts at x 150, so it never reaches
        // this point.
        h.move(40, 60);
        h.now_ms += 400;
        h.paint();
        ASSERT_TRUE(h.text_of("F1: heal"));
        c.cover(h);
        h.frame();
        h.now_ms += 400;
        h.paint();
        // The expected result comes from the case itself: still shown exactly when there is
        // nothing to uncover.
        EXPECT_EQ(h.text_of("F1: heal") != nullptr, !c.uncover);
        // Also keeps the empty std::function from being called, which would throw.
        if (!c.uncover) continue;
        c.uncover(h);
        h.frame();
        h.now_ms += 400;
        h.paint();
        EXPECT_TRUE(h.text_of("F1: heal")) << "uncovered again";
    }
}

}  // namespace
}  // namespace kemu::ui::testing
