// Sliders and selects mounted in a tree: one message per new value during a drag, the knob following the
// application, and a select's menu opened right under it with interned names.

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "ui/support/widget_fixture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/select.hpp"
#include "ui/widgets/slider.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::select::Select;
using widgets::slider::Slider;
namespace ev = platform::input;

struct FormApp {
    std::int32_t volume = 0;
    std::optional<std::size_t> filter;
    bool locked = false;
};

struct SliderSelectTest : ::testing::Test, WidgetHarness {
    FormApp app;

    // The element at (x, y).
    void open(Element e, float x, float y) {
        open_own_size(std::move(e), "w", x, y);
        frame();
    }
    void frame() { WidgetHarness::frame(app); }
    std::vector<std::string> send(const platform::InputEvent& e) { return strings_of(WidgetHarness::send(e, app).msgs); }
    std::vector<std::string> move(float x, float y) { return strings_of(WidgetHarness::move(x, y, app).msgs); }
    std::vector<std::string> press() { return strings_of(WidgetHarness::press(LEFT, app).msgs); }
    std::vector<std::string> release() { return strings_of(WidgetHarness::release(LEFT, app).msgs); }
    std::vector<std::string> click(float x, float y) { return strings_of(WidgetHarness::click(x, y, LEFT, app)); }
};

using Msgs = std::vector<std::string>;

Element volume_slider(std::int32_t low, std::int32_t high, float width, bool with_message = true) {
    Slider s = Slider::make<FormApp>("volume", low, high, [](const FormApp& a) { return a.volume; });
    s.common.layout.width = layout::Size::fixed(width);
    if (with_message) s = std::move(s).on_change([](std::int32_t v) { return Msg("volume " + std::to_string(v)); });
    return s;
}

TEST_F(SliderSelectTest, ADragSendsOneMessagePerNewValueAndNeverRepeatsOne) {
    open(volume_slider(0, 10, 100), 0, 20);
    EXPECT_EQ(*ui->logical_rect("w"), (Rect{0, 20, 100, 8}));
    move(40, 24);
    EXPECT_EQ(press(), Msgs{"volume 4"});
    EXPECT_EQ(move(44, 24), Msgs{});  // still 4
    EXPECT_EQ(move(46, 24), Msgs{"volume 5"});
    EXPECT_EQ(move(47, 30), Msgs{});  // 5 again, not yet applied by the application
    EXPECT_EQ(move(-20, 24), Msgs{"volume 0"});  // left of the groove: low
    EXPECT_EQ(move(400, 24), Msgs{"volume 10"});  // right of it: high
    EXPECT_EQ(release(), Msgs{});

    // The application applies 10: the same value is not sent again, a new one is.
    app.volume = 10;
    frame();
    move(99, 24);
    EXPECT_EQ(press(), Msgs{});
    EXPECT_EQ(move(60, 24), Msgs{"volume 6"});
    release();
}

TEST_F(SliderSelectTest, DegenerateSlidersReportTheirEnds) {
    struct Case {
        const char* name;
        std::int32_t low, high;
        float press_at, drag_to;
        Msgs sent;
    };
    const std::vector<Case> cases = {
        {"high below low", 7, 3, 90, 10, {"volume 7"}},
        {"the whole 32-bit range", INT_MIN, INT_MAX, 50, 400, {"volume 0", "volume 2147483647"}},
        {"the whole range, dragged left", INT_MIN, INT_MAX, 50, -400, {"volume 0", "volume -2147483648"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.volume = 5;
        open(volume_slider(c.low, c.high, 100), 0, 0);
        move(c.press_at, 4);
        Msgs sent = press();
        for (const std::string& m : move(c.drag_to, 4)) sent.push_back(m);
        EXPECT_EQ(sent, c.sent);
        release();
    }
    // Without a message function a drag sends nothing.
    open(volume_slider(0, 10, 100, false), 0, 0);
    move(50, 4);
    EXPECT_EQ(press(), Msgs{});
    release();
    // A groove without width (or a NaN pointer) gives the low end.
    EXPECT_EQ(widgets::slider::value_at(2, 9, 50, {0, 0, 0, 8}), 2);
    EXPECT_EQ(widgets::slider::value_at(2, 9, std::numeric_limits<float>::quiet_NaN(), {0, 0, 100, 8}), 2);
}

TEST_F(SliderSelectTest, TheKnobFollowsTheApplicationNotThePointer) {
    open(volume_slider(0, 10, 100), 10, 20);
    const auto knob = [&] {
        paint();
        return areas_of(88).at(0);
    };
    EXPECT_EQ(knob(), (Rect{8, 17, 4, 14}));
    move(80, 24);
    press();
    EXPECT_EQ(knob(), (Rect{8, 17, 4, 14}));
    app.volume = 7;
    frame();
    EXPECT_EQ(knob(), (Rect{10 + 70 - 2, 17, 4, 14}));
    EXPECT_EQ(areas_of(53), (std::vector<Rect>{{10, 20, 70, 8}}));
    release();
}

// ---- Selects ----

std::vector<Text> choices(std::size_t n) {
    std::vector<Text> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(Text::literal("Choice " + std::to_string(i)));
    return out;
}

Element filter_select(std::string_view name, std::size_t n, bool with_message = true) {
    Select s = std::move(Select::make(name, choices(n), std::nullopt, false, sized(200, 20)))
                   .selected<FormApp>([](const FormApp& a) { return a.filter; })
                   .disabled<FormApp>([](const FormApp& a) { return a.locked; });
    if (with_message) s = std::move(s).on_pick([](std::size_t i) { return Msg("pick " + std::to_string(i)); });
    return s;
}

TEST_F(SliderSelectTest, ASelectOpensItsMenuRightUnderItAsWideAsItWithItsChoices) {
    app.filter = 2;
    open(filter_select("cyc_filter", 5), 30, 40);
    EXPECT_EQ(click(50, 50), Msgs{});
    ASSERT_TRUE(ui->is_open("cyc_filter_menu"));
    frame();
    EXPECT_EQ(*ui->logical_rect("cyc_filter_menu"), (Rect{30, 62, 200, 88}));
    // The current choice is marked; its light fill lies on the third row.
    paint();
    EXPECT_EQ(areas_of(56), (std::vector<Rect>{{34, 62 + 4 + 32, 192, 16}}));
    // The open select rings itself in token 81.
    EXPECT_EQ(areas_of(81).size(), 4u);
    // A second click on the select closes its menu and opens no other; a third opens it again.
    click(50, 50);
    EXPECT_FALSE(ui->is_open("cyc_filter_menu"));
    click(50, 50);
    ASSERT_TRUE(ui->is_open("cyc_filter_menu"));
    frame();
    const Rect row = *ui->logical_rect("cyc_filter_menu/4");
    EXPECT_EQ(click(row.x + 5, row.y + 5), Msgs{"pick 4"});
    EXPECT_FALSE(ui->is_open("cyc_filter_menu"));
    // The select shows the new choice only once the application took it.
    paint();
    EXPECT_TRUE(text_of("Choice 2"));
    app.filter = 4;
    frame();
    paint();
    EXPECT_TRUE(text_of("Choice 4"));
    EXPECT_EQ(areas_of(80).size(), 4u);  // closed again: the resting ring
}

TEST_F(SliderSelectTest, ADisabledSelectOrOneWithoutMessagesOpensNothing) {
    app.locked = true;
    open(filter_select("quiet", 3), 0, 0);
    click(10, 10);
    EXPECT_FALSE(ui->is_open("quiet_menu"));
    app.locked = false;
    frame();
    click(10, 10);
    EXPECT_TRUE(ui->is_open("quiet_menu"));

    open(filter_select("mute", 3, false), 0, 0);
    click(10, 10);
    EXPECT_FALSE(ui->is_open("mute_menu"));
}

TEST_F(SliderSelectTest, MenuNamesAreInternedOnceAndASuffixedNameIsKept) {
    const std::string_view a = widgets::select::leak_menu_name(std::string("market_kind"));
    const std::string_view b = widgets::select::leak_menu_name("market_kind");
    EXPECT_EQ(a, "market_kind_menu");
    EXPECT_EQ(a.data(), b.data());

    open(filter_select("spells_menu", 2), 0, 0);
    click(10, 10);
    EXPECT_TRUE(ui->is_open("spells_menu"));
    EXPECT_FALSE(ui->is_open("spells_menu_menu"));
}

TEST_F(SliderSelectTest, ASelectWithoutAChoiceShowsItsPlaceholderOrNothingButTheArrow) {
    open(filter_select("empty", 3), 0, 0);
    paint();
    EXPECT_EQ(strings(), Msgs{"\u25be"});
    EXPECT_EQ(all_texts()[0].color, tokens::client_theme()[90].to_color());
    EXPECT_EQ(areas_of(79), (std::vector<Rect>{{0, 0, 200, 20}}));

    app.filter = 9;  // outside the list: no choice
    open(std::move(Select::make("hint", choices(3), Text::literal("Any"), true, sized(200, 20)))
             .selected<FormApp>([](const FormApp& a) { return a.filter; }),
         0, 0);
    paint();
    EXPECT_EQ(strings(), (Msgs{"Any", "\u25be"}));
    EXPECT_EQ(all_texts()[0].color, tokens::client_theme()[93].to_color());
    EXPECT_EQ(areas_of(62).size(), 4u);  // the error ring
}

}  // namespace
}  // namespace kemu::ui::testing
