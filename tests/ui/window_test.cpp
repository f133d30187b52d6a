// Windows and modals opened as roots: the frame's parts and their anchors, the frame's two looks, the close
// button and Escape, the bottom button row, and the modal's dimming, position and flag.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/modal.hpp"
#include "ui/widgets/title_button.hpp"
#include "ui/widgets/window.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::button::Button;
using widgets::modal::Modal;
using widgets::window::Window;

// At the origin, so positions measured from the window's corner are the same numbers on the
// screen.
const Rect AT{0, 0, 200, 100};

Window sized(std::string_view name) {
    return Window::make(name).width(layout::Size::fixed(AT.w)).height(layout::Size::fixed(AT.h));
}

// The key names the probe and also ends its path, so a part can be found as "win/" followed by the
// key.
Element fixed(std::string_view key, float w, float h) {
    layout::Layout l;
    l.width = layout::Size::fixed(w);
    l.height = layout::Size::fixed(h);
    return probe(std::string(key), l).keyed(key);
}

// Window::root leaves the placement unset, so it is filled in here. The id returned is the
// window's own node, whose direct children are its parts.
NodeId open(WidgetHarness& h, Window w) {
    RootSpec spec = Window::root(std::move(w));
    spec.placement = layout::RootPlacement::at(AT);
    return h.ui->open(std::move(spec));
}

std::vector<std::string_view> kinds(const Ui& ui, NodeId id) {
    std::vector<std::string_view> out;
    for (NodeId c : ui.node(id).children) out.push_back(ui.node(c).widget->kind());
    return out;
}

// Replaces what out held, so it ends up with the messages of this one key press.
void press_escape(WidgetHarness& h, std::vector<std::string>& out) {
    out = strings_of(h.send(platform::input::Key{platform::Key::Escape, {}, true}).msgs);
}

TEST(Windows, ATitledClosableWindowAnchorsItsPartsToTheFrame) {
    WidgetHarness h;
    const NodeId root = open(h, sized("win")
                                    .titled(strings::Text::literal("Options"))
                                    .with_close()
                                    .on_close(Msg(std::string("closed")))
                                    .with_body(fixed("body", 10, 10))
                                    .child(fixed("own", 5, 5)));
    h.frame();
    // The window's own children come first, then the title, the close button and the body. So the
    // first "probe" here is "own" and the last is "body", and the title has index 1.
    EXPECT_EQ(kinds(*h.ui, root), (std::vector<std::string_view>{"probe", "label", "title_button", "probe"}));
    const NodeId title = h.ui->node(root).children[1];
    // The width of 170 leaves 24 px free on the right, enough for the 13 px close button and its 3
    // px margin.
    EXPECT_EQ(h.ui->node(title).rect, (Rect{6, 3, 200 - 6 - 24, h.ui->metrics.line_height(12)}));
    EXPECT_EQ(h.rect_of("win/close"), (Rect{200 - 3 - 13, 2, 13, 13}));
    EXPECT_EQ(h.ui->node(*h.ui->find("win/close")).tooltip->resolve().view(), "Close");
    // The body asked for 10 x 10 but is stretched to the room left: 22 px off the top for the
    // title strip and 6 px off the other sides, which makes 188 x 72.
    EXPECT_EQ(h.rect_of("win/body"), (Rect{6, 22, 188, 100 - 22 - 6}));
    EXPECT_EQ(h.ui->node(root).rect, AT);

    // The close button and Escape both send the window's message; the tree closes nothing itself.
    EXPECT_EQ(strings_of(h.click(190, 8, LEFT)), (std::vector<std::string>{"closed"}));
    std::vector<std::string> escaped;
    press_escape(h, escaped);
    EXPECT_EQ(escaped, (std::vector<std::string>{"closed"}));
    // Two close messages have been sent by now and the window still stands: closing is up to
    // whoever receives the message.
    EXPECT_TRUE(h.ui->is_open("win"));
    // The frame catches the pointer and sends nothing.
    EXPECT_TRUE(h.click(100, 60, LEFT).empty());
}

TEST(Windows, WithoutATitleThereIsNoCloseButtonAndTheBodyIsInsetSixAllRound) {
    WidgetHarness h;
    // with_close() is called, yet without a title there is no strip to hold the button. The body's
    // top inset falls from 22 to 6 and its height grows to 88.
    const NodeId root = open(h, sized("win").with_close().on_close(Msg(std::string("closed"))).with_body(fixed("body", 1, 1)));
    h.frame();
    EXPECT_EQ(kinds(*h.ui, root), (std::vector<std::string_view>{"probe"}));
    EXPECT_EQ(h.rect_of("win/body"), (Rect{6, 6, 188, 88}));
    EXPECT_FALSE(h.ui->find("win/close"));
    std::vector<std::string> escaped;
    press_escape(h, escaped);
    EXPECT_EQ(escaped, (std::vector<std::string>{"closed"}));  // the root still has the message
}

TEST(Windows, ATitledWindowThatIsNotClosableHasItsRuleAndNoCloseButton) {
    WidgetHarness h;
    open(h, sized("win").titled(strings::Text::literal("Quest log")).on_close(Msg(std::string("closed"))));
    h.frame();
    EXPECT_FALSE(h.ui->find("win/close"));
    h.paint();
    const auto fills = h.all_fills();
    ASSERT_EQ(fills.size(), 6u);  // fill, four bevel strips, the rule
    // The rule stays between the bevel's side strips: 200 less 2 px at either end.
    EXPECT_EQ(fills[5].area, (Rect{2, 16, 196, 1}));
    EXPECT_EQ(fills[5].color, token(52));
    std::vector<std::string> escaped;
    press_escape(h, escaped);
    // Escape goes by the window's message, not by the presence of a close button.
    EXPECT_EQ(escaped, (std::vector<std::string>{"closed"}));
}

// At every text size the title's letters stand above the rule under it (16 px down at 100 %), the body
// starts under the rule, and a window of a fixed height is taller by as much as its title strip grew, so that its
// body keeps its room.
TEST(Windows, TheTitleRuleMovesDownWithTheTitlesTextAndTheWindowGrowsByAsMuch) {
    for (const float zoom : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(zoom);
        // Set before the harness and the window are made, so that measuring and painting both see
        // it. The setting outlives the harness, hence the reset after the loop.
        scale::set_text_zoom(zoom);
        WidgetHarness h;
        open(h, sized("win").titled(strings::Text::literal("Quest log")).with_body(fixed("body", 10, 10)));
        h.frame();
        h.paint();
        // 52 is the rule's colour, and nothing else in this window may use it, or the count would
        // not be one.
        const auto rules = h.areas_of(52);
        ASSERT_EQ(rules.size(), 1u);
        const float rule = rules[0].y;
        const auto* title = h.text_of("Quest log");
        ASSERT_TRUE(title);
        // The text's top plus its ascent is the baseline. That line may touch the rule but not
        // pass it; parts of letters below the baseline are not counted.
        EXPECT_LE(title->y + h.ui->metrics.ascent(title->size), rule) << "letters across the rule";
        const Rect body = h.rect_of("win/body");
        EXPECT_GT(body.y, rule);
        // 100 - 22 = 78 px at each zoom. As the body's top moves down with the title, this holds
        // only if the window's height grows by the same amount.
        EXPECT_EQ(h.rect_of("win").h - body.y, AT.h - 22) << "the body's room below its top";
        if (zoom == 1.0f) {
            EXPECT_EQ(rule, 16);
        }
    }
    scale::set_text_zoom(1.0f);
}

TEST(Windows, TheTwoFrameLooks) {
    struct Case {
        bool thin;
        std::size_t fill, light, dark;
        float bevel;
    };
    // Theme indices for the fill, the light and the dark edge, then the bevel's width: 2 px for
    // the normal look, 1 px for the thin one.
    for (const Case c : {Case{false, 0, 1, 2, 2}, Case{true, 7, 9, 8, 1}}) {
        SCOPED_TRACE(c.thin);
        WidgetHarness h;
        Window w = sized("win");
        w.thin = c.thin;
        open(h, std::move(w));
        h.frame();
        h.paint();
        const auto fills = h.all_fills();
        ASSERT_EQ(fills.size(), 5u);  // untitled: no rule
        const float b = c.bevel;
        // Fill, top, left, right, bottom. The order matters where strips overlap: the right strip
        // comes after the top one, so the top right corner ends up dark, as does the bottom left
        // one.
        const std::vector<std::pair<Rect, std::size_t>> expected{
            {AT, c.fill}, {{0, 0, 200, b}, c.light}, {{0, 0, b, 100}, c.light},
            {{200 - b, 0, b, 100}, c.dark}, {{0, 100 - b, 200, b}, c.dark}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(fills[i].area, expected[i].first) << i;
            EXPECT_EQ(fills[i].color, token(expected[i].second)) << i;
        }
    }
}

TEST(Windows, TheLaterBodyReplacesTheEarlier) {
    WidgetHarness h;
    open(h, sized("win").with_body(fixed("first", 1, 1)).with_body(fixed("second", 1, 1)));
    h.frame();
    EXPECT_FALSE(h.ui->find("win/first"));
    EXPECT_TRUE(h.ui->find("win/second"));
}

TEST(Windows, ButtonsSitRightAlignedFourApartSixAboveTheBottom) {
    WidgetHarness h;
    // "row", "column" and "label" are mere keys of probes here, not widgets of those kinds. The
    // probes differ in height so that the tallest, 18 px, can be seen to set the height of the
    // button row.
    const NodeId root = open(h, sized("win")
                                    .titled(strings::Text::literal("Trade"))
                                    .with_body(fixed("body", 1, 1))
                                    .button(fixed("row", 30, 10))
                                    .button(fixed("column", 20, 18))
                                    .button(fixed("label", 25, 12))
                                    .button(Element(Button::label(strings::Text::literal("Ok"), Msg(std::string("ok"))))
                                                .keyed("ok")));
    h.frame();
    // The row comes last, over the body's lower part.
    EXPECT_EQ(kinds(*h.ui, root), (std::vector<std::string_view>{"label", "probe", "row"}));
    const Rect row = h.ui->node(h.ui->node(root).children[2]).rect;
    // The row's top is 100 - 6 - 18 = 76. It spans the full inner width of 188 px, and the buttons
    // gather at its right end.
    EXPECT_EQ(row, (Rect{6, 100 - 6 - 18, 188, 18}));
    // Walks from the right edge, 200 - 6 = 194, so the button added last comes first. "ok" takes
    // 146 to 194, "label" 117 to 142, "column" 93 to 113 and "row" 59 to 89.
    float right = 194;
    for (auto [key, w] : {std::pair{"ok", 48.0f}, {"label", 25.0f}, {"column", 20.0f}, {"row", 30.0f}}) {
        SCOPED_TRACE(key);
        const Rect r = h.rect_of(std::string("win/") + key);
        EXPECT_EQ(r.x + r.w, right);
        EXPECT_EQ(r.w, w);
        // The lower buttons start at the row's top as well; they are not centred in its 18 px.
        EXPECT_EQ(r.y, row.y);
        right = r.x - 4;
    }
    // 184, 86 lies inside "ok", which spans x 146 to 194 and y 76 to 94.
    EXPECT_EQ(strings_of(h.click(194 - 10, 86, LEFT)), (std::vector<std::string>{"ok"}));
}

TEST(Windows, AWindowRootCarriesACopyOfItsMessageAndNothingElse) {
    const RootSpec spec = Window::root(sized("win").on_close(Msg(std::string("bye"))));
    EXPECT_EQ(spec.kind, RootKind::window());
    EXPECT_FALSE(spec.backdrop);
    // Asserted because the next line reads the optional's value. The any_cast needs the exact type
    // that was put in, std::string.
    ASSERT_TRUE(spec.on_close);
    EXPECT_EQ(std::any_cast<std::string>(*spec.on_close), "bye");
    EXPECT_FALSE(spec.owner || spec.position || spec.modal || spec.host_painted);
    EXPECT_EQ(spec.placement.tag, layout::RootPlacement::Tag::None);
    EXPECT_EQ(spec.element.widget->kind(), "window");
}

TEST(Modals, DimTheirRootOrTheViewportOpenWhereAskedAndCloseWithTheirOwnMessage) {
    WidgetHarness h;
    open(h, sized("market"));
    // In order: the window, the name of the root to dim, the message of the modal's root, the
    // position, and the flag that spec.modal carries. The window has a close message of its own,
    // different from the modal's so that the two can be told apart below.
    Modal m{sized("confirm")
                .titled(strings::Text::literal("Sure?"))
                .with_close()
                .on_close(Msg(std::string("window close"))),
            std::string("market"), Msg(std::string("modal close")), std::pair{300.0f, 200.0f}, true};
    RootSpec spec = Modal::root(std::move(m));
    EXPECT_EQ(spec.kind, RootKind::modal());
    EXPECT_TRUE(spec.modal);
    h.ui->open(std::move(spec));
    h.frame();
    EXPECT_EQ(h.ui->node(h.ui->root("confirm")->node).rect, (Rect{300, 200, 200, 100}));
    h.paint();
    const auto fills = h.all_fills();
    // The market's five frame fills, then the dimmed market rectangle (inside its bevel) under the modal.
    ASSERT_GT(fills.size(), 5u);
    // The market covers 0, 0 to 200, 100, and the dimming leaves out its 2 px bevel on each side:
    // 196 x 96.
    EXPECT_EQ(fills[5].area, (Rect{2, 2, 196, 96}));
    EXPECT_EQ(fills[6].area, (Rect{300, 200, 200, 100}));

    // 490, 208 is on the close button, which covers x 484 to 497 and y 202 to 215. The button
    // sends the window's message, while Escape below sends the one the modal gave its root.
    EXPECT_EQ(strings_of(h.click(300 + 190, 208, LEFT)), (std::vector<std::string>{"window close"}));
    std::vector<std::string> escaped;
    press_escape(h, escaped);
    EXPECT_EQ(escaped, (std::vector<std::string>{"modal close"}));

    WidgetHarness v;
    // No root to dim, no message and no position: the dimming falls back to the whole viewport,
    // and the window goes to its centre, (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    v.ui->open(Modal::root(Modal{sized("quit"), std::nullopt, std::nullopt, std::nullopt, false}));
    v.frame();
    v.paint();
    EXPECT_EQ(v.all_fills()[0].area, (Rect{0, 0, 800, 600}));  // the whole viewport
    EXPECT_EQ(v.ui->node(v.ui->root("quit")->node).rect, (Rect{300, 250, 200, 100}));  // centred without a position
}

}  // namespace
}  // namespace kemu::ui::testing
