// Panels mounted in a tree: the title line's reserves, collapsing by the application's state, upper-cased
// titles, the count, and pass-through panels whose buttons take no clicks.

#include <gtest/gtest.h>

#include "ui/support/widget_fixture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/panel.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::panel::Panel;
using widgets::title_button::TitleButton;
using widgets::title_button::TitleGlyph;
namespace ev = platform::input;

struct PanelApp {
    bool collapsed = false;
    int entries = 3;
};

struct PanelTest : ::testing::Test, WidgetHarness {
    PanelApp app;

    void open(Element e) {
        open_own_size(std::move(e), "p", 10, 10);
        frame();
    }
    void frame() { WidgetHarness::frame(app); }
    Rect frame_rect() { return *ui->logical_rect("p"); }
    // The right edge of a child, counted from the frame's right edge.
    float right_gap(const Rect& r) { return frame_rect().x + frame_rect().w - (r.x + r.w); }
    // The title label: the frame's only unkeyed label.
    Rect title_rect() {
        for (NodeId c : ui->node(*ui->find("p")).children) {
            const Node& n = ui->node(c);
            if (n.widget->kind() == "label" && !n.key) return n.rect;
        }
        ADD_FAILURE() << "no title";
        return {};
    }
    input::Outcome send(const platform::InputEvent& e) { return WidgetHarness::send(e, app); }
    std::vector<std::string> click(float x, float y) { return strings_of(WidgetHarness::click(x, y, LEFT, app)); }
};

TEST_F(PanelTest, TheTitleStopsBeforeTheLeftmostButtonAndTheCount) {
    struct Case {
        const char* name;
        bool close, minimize, extra, count;
        std::vector<std::pair<const char*, float>> buttons;  // path, right gap
        float title_reserve;
        float count_right;  // right gap of the count, when present
    };
    const std::vector<Case> cases = {
        {"nothing", false, false, false, false, {}, 6, 0},
        {"close only", true, false, false, false, {{"p/close", 3}}, 22, 0},
        {"close and minimize", true, true, false, false, {{"p/close", 3}, {"p/minimize", 21}}, 40, 0},
        {"minimize only", false, true, false, false, {{"p/minimize", 21}}, 40, 0},
        {"extra button", false, false, true, false, {{"p/help", 39}}, 58, 0},
        {"extra and count", true, true, true, true, {{"p/help", 39}}, 82, 58},
        {"count with close and minimize", true, true, false, true, {{"p/minimize", 21}}, 64, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p(Text::literal("Skills"));
        p = std::move(p).with_layout(sized(180, 120));
        if (c.close) p = std::move(p).on_close(Msg(std::string("close")));
        if (c.minimize) p = std::move(p).on_minimize(Msg(std::string("minimize")));
        if (c.extra) {
            p = std::move(p).with_button(
                TitleButton::make("help", TitleGlyph::Extra, strings::Str{162}).on_click(Msg(std::string("help"))));
        }
        if (c.count) p = std::move(p).with_count<PanelApp>([](const PanelApp& a) { return std::to_string(a.entries); },
                                                            widgets::label::Tone::Muted);
        open(std::move(p));
        for (const auto& [path, gap] : c.buttons) {
            auto r = ui->logical_rect(path);
            ASSERT_TRUE(r) << path;
            EXPECT_EQ(right_gap(*r), gap) << path;
            EXPECT_EQ(r->y - frame_rect().y, 2) << path;
            EXPECT_EQ(r->w, 13) << path;
        }
        EXPECT_EQ(right_gap(title_rect()), c.title_reserve);
        EXPECT_EQ(title_rect().x - frame_rect().x, 6);
        EXPECT_EQ(ui->find("p/count").has_value(), c.count);
        if (c.count) {
            EXPECT_EQ(right_gap(*ui->logical_rect("p/count")), c.count_right);
        }
        EXPECT_EQ(ui->find("p/close").has_value(), c.close);
    }
}

TEST_F(PanelTest, ACollapsedPanelShrinksToItsTitleLineAndItsMinimizeGlyphFollows) {
    auto minimize_glyph = [&] {
        return dynamic_cast<widgets::title_button::TitleButtonWidget&>(*ui->node(*ui->find("p/minimize")).widget).glyph;
    };
    Element body = probe("body").keyed("body");
    Panel p = std::move(Panel(Text::literal("Battle")).with_layout(sized(180, 120)))
                  .collapse<PanelApp>(false, [](const PanelApp& a) { return a.collapsed; })
                  .on_minimize(Msg(std::string("toggle")))
                  .with_body(std::move(body));
    RootSpec spec = root_spec(std::move(p), "p", RootKind::window());
    spec.placement = layout::RootPlacement::below({10, 8, 0, 0});
    ui->open(std::move(spec));
    // Not read yet: a collapsible panel measures at its full height.
    EXPECT_EQ(ui->measure(*ui->find("p")).second, 120);
    frame();
    EXPECT_EQ(frame_rect().h, 120);
    EXPECT_EQ(*ui->logical_rect("p/body"), (Rect{12, 32, 176, 96}));
    EXPECT_EQ(minimize_glyph(), TitleGlyph::Collapse);
    EXPECT_EQ(ui->node(*ui->find("p/minimize")).tooltip, Text(122));  // "Collapse"

    app.collapsed = true;
    frame();
    EXPECT_EQ(frame_rect().h, 18);
    EXPECT_EQ(ui->logical_rect("p/body")->h, 0);  // the body keeps its anchors and gets no room
    EXPECT_EQ(minimize_glyph(), TitleGlyph::Expand);

    app.collapsed = false;
    frame();
    EXPECT_EQ(frame_rect().h, 120);
    EXPECT_EQ(minimize_glyph(), TitleGlyph::Collapse);

    // Built while collapsed: the tooltip offers to expand.
    ui->open(root_spec(std::move(Panel(Text::literal("Battle"))).collapse<PanelApp>(true, [](const PanelApp&) {
        return true;
    }).on_minimize(Msg(std::string("toggle"))),
                       "p", RootKind::window()));
    EXPECT_EQ(ui->node(*ui->find("p/minimize")).tooltip, Text(123));  // "Expand"
}

TEST_F(PanelTest, APanelWithoutAFixedHeightIsItsTitleLineHigh) {
    Panel p(Text::literal("Bare"));
    open(std::move(p).with_body(probe("tall", sized(50, 300))));
    EXPECT_EQ(frame_rect().h, 18);
}

TEST_F(PanelTest, TitlesAreUpperCasedByFullUnicodeRulesUnlessTheCaseIsKept) {
    struct Case {
        const char* title;
        bool keep;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"Straße und Ärger", false, "STRASSE UND ÄRGER"},
        {"ǆungla ﬁx", false, "ǄUNGLA FIX"},
        {"Mixed Case", true, "Mixed Case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        open(std::move(Panel(Text::literal(c.title)).with_layout(sized(300, 60))).keeping_case(c.keep));
        paint();
        EXPECT_TRUE(text_of(c.shown)) << ::testing::PrintToString(strings());
    }
    // A table key is resolved and upper-cased once, at building.
    open(Panel(Text(122)).with_layout(sized(300, 60)));
    paint();
    EXPECT_TRUE(text_of("COLLAPSE"));
}

TEST_F(PanelTest, ALongTitleFitsItsStripAtALargeTextSize) {
    // A side panel of the dock's 184 px column with its close and collapse buttons, at 150 % text size: the
    // title is drawn smaller to fit before anything of it is cut.
    scale::set_text_zoom(1.5f);
    open(std::move(Panel(Text::literal("Bestiary Tracker")).with_layout(sized(184, 120)))
             .on_close(Msg(std::string("close")))
             .on_minimize(Msg(std::string("minimize"))));
    paint();
    const auto* title = text_of("BESTIARY TRACKER");
    ASSERT_TRUE(title) << ::testing::PrintToString(strings());
    EXPECT_LT(title->size, 18.0f);
    EXPECT_GE(title->size, 12.0f);
    EXPECT_LE(title->x + ui->metrics.measure("BESTIARY TRACKER", title->size), title_rect().x + title_rect().w);
    // At 100 % it is drawn at its own size.
    scale::set_text_zoom(1.0f);
    open(std::move(Panel(Text::literal("Bestiary Tracker")).with_layout(sized(184, 120)))
             .on_close(Msg(std::string("close")))
             .on_minimize(Msg(std::string("minimize"))));
    paint();
    ASSERT_TRUE(text_of("BESTIARY TRACKER"));
    EXPECT_EQ(text_of("BESTIARY TRACKER")->size, 12.0f);
}

// At every text size the title's letters stand above the rule under the title line (16 px down at 100 %), the
// body starts under the rule (22 px down at 100 %, where the dock's panels have their parts), and a collapsed
// panel keeps the whole title line, its rule included (18 px at 100 %).
TEST_F(PanelTest, TheTitleLineGrowsWithItsTextAndItsLettersStandAboveTheRule) {
    for (const float zoom : {1.0f, 1.25f, 1.5f}) {
        SCOPED_TRACE(zoom);
        scale::set_text_zoom(zoom);
        app.collapsed = false;
        open(std::move(Panel(Text::literal("Backpack")).with_layout(sized(180, 120)))
                 .collapse<PanelApp>(false, [](const PanelApp& a) { return a.collapsed; })
                 .on_minimize(Msg(std::string("toggle")))
                 .with_body(probe("body").keyed("body")));
        paint();
        const auto rules = areas_of(52);
        ASSERT_EQ(rules.size(), 1u);
        const float rule = rules[0].y - frame_rect().y;
        const auto* title = text_of("BACKPACK");
        ASSERT_TRUE(title);
        EXPECT_LE(title->y - frame_rect().y + ui->metrics.ascent(title->size), rule) << "letters across the rule";
        const float body = ui->logical_rect("p/body")->y - frame_rect().y;
        EXPECT_GT(body, rule);
        app.collapsed = true;
        frame();
        EXPECT_GE(frame_rect().h, rule + 2) << "a collapsed panel cuts its title line";
        if (zoom == 1.0f) {
            EXPECT_EQ(rule, 16);
            EXPECT_EQ(body, 22);
            EXPECT_EQ(frame_rect().h, 18);
        }
    }
    scale::set_text_zoom(1.0f);
}

TEST_F(PanelTest, TheCountFollowsTheApplicationAndThePanelPaintsItsFrame) {
    open(std::move(Panel(Text::literal("Vip")).with_layout(sized(180, 120)))
             .on_close(Msg(std::string("close")))
             .with_count<PanelApp>([](const PanelApp& a) { return std::to_string(a.entries); },
                                   widgets::label::Tone::Muted));
    paint();
    ASSERT_TRUE(text_of("3"));
    EXPECT_EQ(text_of("3")->color, tokens::client_theme()[90].to_color());
    // Fill, bevel and the title rule at (x + 2, y + 16).
    EXPECT_EQ(areas_of(0).front(), (Rect{10, 10, 180, 120}));
    EXPECT_EQ(areas_of(52), (std::vector<Rect>{{12, 26, 176, 1}}));

    app.entries = 12;
    frame();
    paint();
    EXPECT_TRUE(text_of("12"));
    EXPECT_FALSE(text_of("3"));
}

TEST_F(PanelTest, TheCloseButtonSendsItsMessageUnlessThePanelPassesClicksThrough) {
    for (bool through : {false, true}) {
        SCOPED_TRACE(through);
        open(std::move(Panel(Text::literal("Map")).with_layout(sized(180, 120)))
                 .on_close(Msg(std::string("close")))
                 .passing_through(through));
        const Rect close = *ui->logical_rect("p/close");
        const auto sent = click(close.x + 5, close.y + 5);
        EXPECT_EQ(sent, through ? std::vector<std::string>{} : std::vector<std::string>{"close"});
        // A right click never sends.
        send(ev::MouseButton{{platform::MouseButton::Kind::Right, 0}, true, {}});
        EXPECT_TRUE(send(ev::MouseButton{{platform::MouseButton::Kind::Right, 0}, false, {}}).msgs.empty());
    }
}

}  // namespace
}  // namespace kemu::ui::testing
