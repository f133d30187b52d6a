// Buttons and links mounted in a tree: their sizes, faces, labels, clicks, toggles, popups and the link's
// underline, on the recorded paint queues.

#include <gtest/gtest.h>

#include <cmath>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/link.hpp"
#include "ui/widgets/panel.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::button::Button;
using widgets::button::ButtonStyle;
using widgets::button::ButtonWidget;
using widgets::button::Face;
using widgets::link::Link;

// Mounts one button or link at the corner of a root at AREA, drives it with frames and pointer
// input, and compares the recorded fills, texts and messages with expected values. A frame
// evaluates the bindings and lays the tree out, and painting then fills the queues that the tests
// read. Input uses the same coordinates as AREA, so the frequent click at (15, 25) lands 5 px
// inside the widget. Tests that skip the frame do so to catch a widget whose bindings are still
// unknown.
constexpr Rect AREA{10, 20, 300, 200};

// A root at AREA holding one element at its top-left corner.
NodeId hold(WidgetHarness& h, Element e) { return h.open_at(probe("w").child(std::move(e).keyed("b")), "w", AREA); }

// Builds an image of one colour as a row-by-row list of pixels that carry their own coordinates.
// Those are stored in 8 bits, so a side must not exceed 256 pixels.
art::PixelArt solid(std::uint32_t w, std::uint32_t hgt, tokens::Srgb8 c) {
    art::PixelArt a{w, hgt, {}};
    for (std::uint32_t y = 0; y < hgt; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            a.pixels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), c.r, c.g, c.b, c.a});
        }
    }
    return a;
}

float width10(const Ui& ui, std::string_view s) { return ui.metrics.measure(s, 10); }

TEST(Buttons, MeasureFromTheirFaceHeightAndIconFlag) {
    struct Case {
        const char* what;
        // Both the button and its expected size are made by functions: the button is moved into a
        // tree of its own, and text widths can be measured only once that tree's metrics exist.
        std::function<Button()> make;
        std::function<std::pair<float, float>(const Ui&)> expected;
    };
    const art::PixelArt glyph = solid(5, 7, {255, 255, 255, 255});
    const Case cases[] = {
        {"short label keeps the 48 px minimum", [] { return Button::label(strings::Text::literal("OK")); },
         [](const Ui&) { return std::pair{48.0f, 16.0f}; }},
        {"long label is its text plus 12, rounded up",
         [] { return Button::label(strings::Text::literal("A rather long button label")); },
         [](const Ui& ui) {
             // The width is rounded up after the 12 px are added, so the text never gets less room
             // than it measures.
             return std::pair{std::ceil(width10(ui, "A rather long button label") + 12), 16.0f};
         }},
        {"height 30 measures the upper-cased label at 14 with a 96 px minimum",
         [] { return Button::label(strings::Text::literal("Enter the game world")).button_height(30); },
         [](const Ui& ui) {
             // The upper-cased text is what gets measured, as capitals are generally wider than
             // the label as written. The 96 px minimum is applied after rounding.
             return std::pair{std::max(std::ceil(ui.metrics.measure("ENTER THE GAME WORLD", 14) + 12), 96.0f), 30.0f};
         }},
        {"height 20 keeps the label", [] { return Button::label(strings::Text::literal("Ok")).button_height(20); },
         [](const Ui&) { return std::pair{48.0f, 20.0f}; }},
        {"a mask button is 16 x 16 whatever its glyph", [&] { return Button::mask("m", solid(30, 2, {1, 1, 1, 255})); },
         [](const Ui&) { return std::pair{16.0f, 16.0f}; }},
        {"an image button is its normal image",
         [&] { return Button::images(Face::Images{solid(22, 23, {1, 2, 3, 255}), {}, {}}); },
         [](const Ui&) { return std::pair{22.0f, 23.0f}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetHarness h;
        hold(h, c.make());
        h.frame();
        const Rect r = h.rect_of("w/b");
        EXPECT_EQ((std::pair{r.w, r.h}), c.expected(*h.ui));
        EXPECT_EQ((std::pair{r.x, r.y}), (std::pair{AREA.x, AREA.y}));
    }
}

TEST(Buttons, TheLargeButtonShowsItsLabelUpperCasedAtFourteenCentred) {
    WidgetHarness h;
    hold(h, Button::label(strings::Text::literal("Log in")).button_height(30));
    h.frame();
    h.paint();
    const auto texts = h.all_texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "LOG IN");
    EXPECT_EQ(texts[0].size, 14.0f);
    const float w = h.ui->metrics.measure("LOG IN", 14);
    // "LOG IN" plus 12 px stays below the minimum, so the button is 96 px wide and the label is
    // centred in that. Vertically, (30 - 14) / 2 puts the text 8 px down, at y = 28.
    EXPECT_EQ(texts[0].x, AREA.x + std::floor((96 - w) / 2));
    EXPECT_EQ(texts[0].y, AREA.y + std::floor((30 - 14) / 2.0f));
    // The widget's reported state carries the text as shown, not as it was passed in.
    ASSERT_EQ(h.ui->node(*h.ui->find("w/b")).widget->state().text, "LOG IN");
}

TEST(Buttons, TheLargeLabelIsUpperCasedByUnicodeRulesLikePanelTitles) {
    // The literals are split after some escapes because a \x escape takes in all the hex digits
    // that follow, and would swallow the "be" of "ber". The ß case turns one letter into two,
    // which a conversion letter by letter could not do.
    const std::pair<const char*, const char*> cases[] = {
        {"\xC3\xBC" "ber uns", "\xC3\x9C" "BER UNS"},     // ü
        {"stra\xC3\x9F" "e", "STRASSE"},                  // ß grows
        {"\xCE\xB1\xCF\x81\xCF\x87\xCE\xAE", "\xCE\x91\xCE\xA1\xCE\xA7\xCE\x89"},  // Greek
    };
    for (const auto& [in, out] : cases) {
        WidgetHarness h;
        hold(h, Button::label(strings::Text::literal(in)).button_height(30));
        h.frame();
        EXPECT_EQ(h.ui->node(*h.ui->find("w/b")).widget->state().text, out) << in;
        // Comparing with the panel's own function keeps large buttons and panel titles on the same
        // rules.
        EXPECT_EQ(out, widgets::panel::upper_case(in));
    }
}

TEST(Buttons, ALabelWiderThanItsButtonOverflowsBothEdgesAndAnIconLabelIsSizeNine) {
    const std::string long_text = "Far too long for sixty pixels";
    WidgetHarness h;
    hold(h, Button::label(strings::Text::literal(long_text)).width(layout::Size::fixed(60)));
    h.frame();
    h.paint();
    ASSERT_EQ(h.all_texts().size(), 1u);
    const float w = width10(*h.ui, long_text);
    // The free space is negative here, and floor rounds it away from zero: a text of 145 px in 60
    // px would start at floor(-42.5) = -43 from the button's left edge. The text is neither
    // shortened nor moved to the edge.
    EXPECT_EQ(h.all_texts()[0].x, AREA.x + std::floor((60 - w) / 2));
    EXPECT_LT(h.all_texts()[0].x, AREA.x);
    EXPECT_EQ(h.all_texts()[0].text, long_text);

    WidgetHarness i;
    hold(i, Button::label(strings::Text::literal("x")).icon());
    i.frame();
    i.paint();
    ASSERT_EQ(i.all_texts().size(), 1u);
    EXPECT_EQ(i.all_texts()[0].size, 9.0f);
    // The icon flag also replaces the 48 px minimum width of a normal label by 16.
    EXPECT_EQ(i.rect_of("w/b").w, 16.0f);
}

// The fills a face paints over R, in order: the background, then its edge.
std::vector<graphics::FillEntry> face(const Rect& R, std::size_t fill, char edge, bool sunken) {
    std::vector<graphics::FillEntry> out{{R, token(fill), {}}};
    if (edge == 'r') {
        // The top and bottom strips are two pixels longer than the button and cover the corners,
        // so the side strips need only its height.
        for (Rect e : {Rect{R.x - 1, R.y - 1, R.w + 2, 1}, Rect{R.x - 1, R.y + R.h, R.w + 2, 1},
                       Rect{R.x - 1, R.y, 1, R.h}, Rect{R.x + R.w, R.y, 1, R.h}}) {
            out.push_back({e, token(78), {}});
        }
    } else if (edge == 'b') {
        // Sinking swaps the two bevel colours. The right column and bottom row are painted last,
        // so they own the corners they share with the top and left edges.
        const graphics::Color first = token(sunken ? 2 : 1), second = token(sunken ? 1 : 2);
        out.push_back({{R.x, R.y, R.w, 1}, first, {}});
        out.push_back({{R.x, R.y, 1, R.h}, first, {}});
        out.push_back({{R.x + R.w - 1, R.y, 1, R.h}, second, {}});
        out.push_back({{R.x, R.y + R.h - 1, R.w, 1}, second, {}});
    }
    return out;
}

TEST(Buttons, FacesFollowStyleStateAndPointer) {
    struct Case {
        const char* what;
        ButtonStyle style;
        bool disabled, on, hovered, pressed;
        std::size_t fill;
        char edge;  // 'n' none, 'r' ring outside, 'b' bevel
        bool sunken;
        std::size_t content;
    };
    // The rows fix the precedence: disabled beats style, on state and pointer, and a plain button
    // that is on beats hover and press. A pressed primary button returns to its resting fill 76,
    // while a pressed plain one keeps fill 72 and shows the press by its sunken bevel.
    const Case cases[] = {
        {"disabled wins over every style", ButtonStyle::Primary, true, true, true, false, 75, 'n', false, 90},
        {"primary", ButtonStyle::Primary, false, false, false, false, 76, 'r', false, 95},
        {"primary hovered", ButtonStyle::Primary, false, false, true, false, 77, 'r', false, 95},
        {"primary pressed", ButtonStyle::Primary, false, false, true, true, 76, 'r', false, 95},
        {"plain on ignores the pointer", ButtonStyle::Plain, false, true, true, true, 74, 'b', true, 54},
        {"plain", ButtonStyle::Plain, false, false, false, false, 72, 'b', false, 88},
        {"plain hovered", ButtonStyle::Plain, false, false, true, false, 73, 'b', false, 88},
        {"plain pressed sinks", ButtonStyle::Plain, false, false, true, true, 72, 'b', true, 88},
        {"danger has no on look", ButtonStyle::Danger, false, true, false, false, 72, 'b', false, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetHarness h;
        TestApp app;
        // Disabled and on are read from different fields of the application, so a case can set
        // both independently.
        app.level = c.disabled ? 1 : 0;
        app.title = c.on ? "on" : "off";
        Button b = Button::toggle("t", strings::Text::literal("Go"), [](const TestApp& a) { return a.title == "on"; })
                       .disabled([](const TestApp& a) { return a.level > 0; })
                       .style(c.style);
        // The pointer state is forced on the element, so the look is tested without moving a
        // pointer or holding a button down.
        b.common.forced = paint::Interaction{c.hovered, c.pressed, false};
        hold(h, std::move(b));
        h.frame(app);
        h.paint();
        const Rect R{AREA.x, AREA.y, 48, 16};
        const auto expected = face(R, c.fill, c.edge, c.sunken);
        const auto fills = h.all_fills();
        // The sizes must match before the loop, which indexes both lists by the same i.
        ASSERT_EQ(fills.size(), expected.size());  // the root's probe paints nothing
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(fills[i].area, expected[i].area) << i;
            EXPECT_EQ(fills[i].color, expected[i].color) << i;
        }
        ASSERT_EQ(h.all_texts().size(), 1u);
        EXPECT_EQ(h.all_texts()[0].color, token(c.content));
    }
}

TEST(Buttons, ALeftClickSendsACopyOfTheMessageOnceAndOtherButtonsNothing) {
    WidgetHarness h;
    hold(h, Button::label(strings::Text::literal("Ok"), Msg(std::string("ok"))));
    h.frame();
    EXPECT_EQ(strings_of(h.click(15, 25, LEFT)), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(strings_of(h.click(15, 25, LEFT)), (std::vector<std::string>{"ok"}));  // the stored one stays
    EXPECT_TRUE(h.click(15, 25, RIGHT).empty());
    // A press outside and a release over it is no click.
    h.move(5, 5);
    h.press(LEFT);
    h.move(15, 25);
    EXPECT_TRUE(h.release(LEFT).msgs.empty());
}

TEST(Buttons, ADisabledButtonSendsAndOpensNothingAndAnUnevaluatedBindingCountsAsDisabled) {
    int opened = 0;
    TestApp app;
    app.level = 1;
    WidgetHarness h;
    hold(h, Button::label(strings::Text::literal("Ok"), Msg(std::string("ok")))
                .disabled([](const TestApp& a) { return a.level > 0; })
                .opens([&](const TestApp&, const Rect&) -> std::optional<RootSpec> {
                    // Counts the runs of the factory, which shows whether a refused click got as
                    // far as building the popup.
                    ++opened;
                    return root_spec(probe("menu", [](Probe& p) { p.own = {20, 20}; }), "menu", RootKind::overlay());
                }));
    // Laid out but never bound: the disabled state is not known yet, so the click is refused.
    h.ui->layout_one(0);
    EXPECT_TRUE(h.click(15, 25, LEFT, app).empty());
    EXPECT_EQ(opened, 0);
    const auto* w = dynamic_cast<const ButtonWidget*>(h.ui->node(*h.ui->find("w/b")).widget.get());
    ASSERT_NE(w, nullptr);
    // The unknown state is reported as disabled, so the reported state agrees with the refusal of
    // the click.
    EXPECT_TRUE(w->state().disabled);

    h.frame(app);  // bound: disabled
    EXPECT_TRUE(h.click(15, 25, LEFT, app).empty());
    EXPECT_EQ(opened, 0);
    h.paint();
    EXPECT_EQ(h.all_fills()[0].color, token(75));

    app.level = 0;
    // Enabling changes the colours but not the size, hence level 1.
    EXPECT_EQ(h.frame(app), 1);  // a repaint, no new layout
    EXPECT_EQ(strings_of(h.click(15, 25, LEFT, app)), (std::vector<std::string>{"ok"}));
    // The same click both sent the message and opened the popup: having one does not suppress the
    // other.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(h.ui->is_open("menu"));
}

TEST(Buttons, ADisabledButtonWithARefusalSendsOnlyThatAndOnlyOnceItsStateIsKnown) {
    TestApp app;
    app.level = 1;
    WidgetHarness h;
    hold(h, Button::label(strings::Text::literal("Ok"), Msg(std::string("ok")))
                .on_refused_click(Msg(std::string("why not")))
                .disabled([](const TestApp& a) { return a.level > 0; }));
    h.ui->layout_one(0);
    // The refusal message needs a disabled state that has been evaluated. Before that, the click
    // is dropped silently, so the user is not given a reason that may not apply.
    EXPECT_TRUE(h.click(15, 25, LEFT, app).empty()) << "not bound yet: nothing at all";
    h.frame(app);
    EXPECT_EQ(strings_of(h.click(15, 25, LEFT, app)), (std::vector<std::string>{"why not"}));
    // The refusal follows the same rule as the normal message and answers the left button alone.
    EXPECT_TRUE(h.click(15, 25, RIGHT, app).empty());
    app.level = 0;
    h.frame(app);
    EXPECT_EQ(strings_of(h.click(15, 25, LEFT, app)), (std::vector<std::string>{"ok"}));
}

TEST(Buttons, APopupOpensOnceHoldsTheOnLookAndLetsGoWhenItCloses) {
    int opened = 0;
    WidgetHarness h;
    // The factory receives the button's rectangle, which lets it place the popup right below.
    hold(h, Button::label(strings::Text::literal("Menu")).opens([&](const NoApp&, const Rect& r) {
        ++opened;
        RootSpec spec = root_spec(probe("menu", [](Probe& p) { p.own = {40, 40}; }), "menu", RootKind::overlay());
        spec.placement = layout::RootPlacement::below(r);
        return std::optional<RootSpec>(std::move(spec));
    }));
    h.frame();
    // No message, yet a click opens the popup.
    EXPECT_TRUE(h.click(15, 25, LEFT).empty());
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(h.ui->is_open("menu"));
    // The reference stays usable through the clicks below because opening and closing the popup
    // leaves the button mounted.
    const auto& widget = *h.ui->node(*h.ui->find("w/b")).widget;
    // This button has no toggle function, so its checked state comes from the open popup alone and
    // must end with it.
    EXPECT_TRUE(widget.state().checked);
    h.frame();
    h.paint();
    EXPECT_EQ(h.all_fills()[0].color, token(74));  // the on look
    // A click on the owner closes its popup instead of opening a second one.
    h.click(15, 25, LEFT);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(h.ui->is_open("menu"));
    EXPECT_FALSE(widget.state().checked);
}

TEST(Buttons, AToggleFollowsItsFunctionAndReportsARepaintOnlyOnChange) {
    TestApp app;
    WidgetHarness h;
    hold(h, Button::toggle("fps", strings::Text::literal("FPS"), [](const TestApp& a) { return a.level > 0; }));
    // The first evaluation counts as a change although the toggle is off, because there was no
    // earlier value to compare with. The second frame finds the same value and asks for nothing.
    EXPECT_EQ(h.frame(app), 1);  // the first evaluation
    EXPECT_EQ(h.frame(app), 0);
    app.level = 1;
    EXPECT_EQ(h.frame(app), 1);
    EXPECT_TRUE(h.ui->node(*h.ui->find("w/b")).widget->state().checked);
    EXPECT_EQ(h.frame(app), 0);
}

TEST(Buttons, AMaskGlyphIsCentredInTheContentColour) {
    struct Case {
        const char* what;
        bool on, disabled;
        std::size_t colour;
    };
    // The third case is both on and disabled, and grey has to win over gold.
    for (const Case c : {Case{"plain", false, false, 88}, Case{"on: gold", true, false, 54},
                         Case{"disabled: grey", true, true, 90}}) {
        SCOPED_TRACE(c.what);
        TestApp app;
        app.level = c.on ? 1 : 0;
        app.title = c.disabled ? "off" : "";
        WidgetHarness h;
        hold(h, Button::mask("m", solid(4, 6, {255, 255, 255, 255}), [](const TestApp& a) { return a.level > 0; })
                    .disabled([](const TestApp& a) { return a.title == "off"; }));
        h.frame(app);
        h.paint();
        const auto fills = h.all_fills();
        ASSERT_FALSE(fills.empty());
        // The glyph is the last thing painted: six one-row runs at floor((16 - 4) / 2), floor((16 - 6) / 2).
        const auto& glyph = fills.back();
        // The 4 x 6 glyph is inset by 6 px across and 5 px down in the 16 x 16 button. Its last
        // row is row 5, so the run lies at y = 20 + 5 + 5 = 30, and its four pixels form a single
        // fill.
        EXPECT_EQ(glyph.area, (Rect{AREA.x + 6, AREA.y + 5 + 5, 4, 1}));
        // The glyph's pixels are white, but the content colour is painted: a mask supplies the
        // shape and not the colour.
        EXPECT_EQ(glyph.color, token(c.colour));
    }
}

TEST(Buttons, ImageButtonsShowOneImageAndNoFace) {
    // The three images differ in which channel is set, so the painted colour tells which image was
    // chosen.
    const tokens::Srgb8 normal{10, 0, 0, 255}, disabled{0, 10, 0, 255}, pressed{0, 0, 10, 255};
    struct Case {
        const char* what;
        bool with_pressed, with_disabled, pressing, disable;
        tokens::Srgb8 shown;
    };
    // Disabled wins over pressed, and a missing pressed or disabled image falls back to the normal
    // one, so these two are optional.
    const Case cases[] = {
        {"normal", true, true, false, false, normal},
        {"pressed", true, true, true, false, pressed},
        {"pressed without a pressed image keeps the normal one", false, true, true, false, normal},
        {"disabled", true, true, true, true, disabled},
        {"disabled without a disabled image", true, false, false, true, normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Face::Images images{solid(3, 2, normal), std::nullopt, std::nullopt};
        if (c.with_pressed) images.pressed = solid(3, 2, pressed);
        if (c.with_disabled) images.disabled = solid(3, 2, disabled);
        TestApp app;
        app.level = c.disable ? 1 : 0;
        Button b = Button::images(std::move(images)).disabled([](const TestApp& a) { return a.level > 0; });
        b.common.forced = paint::Interaction{c.pressing, c.pressing, false};
        WidgetHarness h;
        hold(h, std::move(b));
        h.frame(app);
        h.paint();
        const auto fills = h.all_fills();
        // The image is 3 x 2, so exactly two runs also prove that neither a background nor an edge
        // was painted.
        ASSERT_EQ(fills.size(), 2u);  // one run per row
        EXPECT_EQ(fills[0].area, (Rect{AREA.x, AREA.y, 3, 1}));
        EXPECT_EQ(fills[0].color, c.shown.to_color());
    }
}

TEST(Links, AreAsWideAsTheirTextUnderlinedAndClickableWithTheLeftButton) {
    const std::string text = "Create an account";
    WidgetHarness h;
    hold(h, Link::make(strings::Text::literal(text), Msg(std::string("site"))));
    h.frame();
    const float w = h.ui->metrics.measure(text, 12);
    const Rect r = h.rect_of("w/b");
    // The link keeps the fractional width of its text, whereas the underline is rounded up to
    // whole pixels.
    EXPECT_EQ((std::pair{r.w, r.h}), (std::pair{w, 12.0f}));
    h.paint();
    ASSERT_EQ(h.all_texts().size(), 1u);
    EXPECT_EQ((std::pair{h.all_texts()[0].x, h.all_texts()[0].y}), (std::pair{AREA.x, AREA.y}));
    EXPECT_EQ(h.all_texts()[0].color, token(65));
    ASSERT_EQ(h.all_fills().size(), 1u);
    // The link covers y = 20 to 32, so the underline at 33 lies one pixel below its own rectangle.
    EXPECT_EQ(h.all_fills()[0].area, (Rect{AREA.x, AREA.y + 13, std::ceil(w), 1}));
    EXPECT_EQ(h.all_fills()[0].color, token(65));

    EXPECT_EQ(h.move(15, 25).cursor, input::Hand);
    EXPECT_TRUE(h.click(15, 25, RIGHT).empty());
    EXPECT_EQ(strings_of(h.click(15, 25, LEFT)), (std::vector<std::string>{"site"}));
    EXPECT_EQ(h.ui->node(*h.ui->find("w/b")).widget->state().text, text);
}

// The underline lies under the letters at every text size: 13 px below the text's top at 100 %, never above
// the line the letters stand on, and within a pixel of the text's line.
TEST(Links, TheUnderlineStaysUnderTheLettersAsTheTextGrows) {
    for (const float zoom : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(zoom);
        // The zoom is set through a free function and not on a harness, so it is set before the
        // harness is made, and the text is measured and painted at that zoom.
        scale::set_text_zoom(zoom);
        WidgetHarness h;
        hold(h, Link::make(strings::Text::literal("Create an account"), Msg(std::string("site"))));
        h.frame();
        h.paint();
        ASSERT_EQ(h.all_texts().size(), 1u);
        ASSERT_EQ(h.all_fills().size(), 1u);
        const auto text = h.all_texts()[0];
        // Measured from the top of the text, so the result does not depend on where the link is
        // placed.
        const float underline = h.all_fills()[0].area.y - text.y;
        EXPECT_GE(underline, h.ui->metrics.ascent(text.size));
        // At 100 % the text size is 12, so the 13 px distance sits exactly on this limit.
        EXPECT_LE(underline, text.size + 1);
        if (zoom == 1.0f) {
            EXPECT_EQ(underline, 13);
        }
    }
    // The setting outlives the harnesses made in the loop, and the other tests here expect sizes
    // at 100 %.
    scale::set_text_zoom(1.0f);
}

}  // namespace
}  // namespace kemu::ui::testing
