// Check boxes, radio buttons and view switches mounted in a tree: the tick box and the disc, clicks that only
// send, and a switch that rebuilds its child exactly when its value changes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "ui/support/widget_fixture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/widgets/check.hpp"
#include "ui/widgets/switch.hpp"

namespace kemu::ui::testing {
namespace {

using widgets::check::Check;
using widgets::switch_::Switch;
namespace ev = platform::input;

// The tests mount one element under the key "w", run frames against a CheckApp and compare what
// was painted or sent. CheckTest hands its app to the harness calls, and SwitchTest adds a counter
// of how often a switch builds its child. A change to app shows only after frame() has let the
// widget read it, and the painted areas and texts are looked at after a paint() that follows.
struct CheckApp {
    bool checked = false;
    bool disabled = false;
    int page = 0;
    // A float, so that a switch can be given NaN, which compares unequal to itself.
    float scroll = 0;
    std::vector<std::string> rows;
};

// The members frame, send and click hide the harness's functions of the same names, so their
// bodies must name WidgetHarness:: to reach the versions that take the app.
struct CheckTest : ::testing::Test, WidgetHarness {
    CheckApp app;

    void open(Element e, float x = 0, float y = 0) { open_own_size(std::move(e), "w", x, y); }
    void frame() { WidgetHarness::frame(app); }
    input::Outcome send(const platform::InputEvent& e) { return WidgetHarness::send(e, app); }
    std::vector<std::string> click(float x, float y) { return strings_of(WidgetHarness::click(x, y, LEFT, app)); }
    // Both states are given as functions of the app instead of values, so one mounted box can be
    // taken through several states by changing app and running a frame.
    static Element check(bool radio) {
        return std::move(Check::make<CheckApp>("opt", 15, [](const CheckApp& a) { return a.checked; }))
            .disabled<CheckApp>([](const CheckApp& a) { return a.disabled; })
            .on_click(Msg(std::string("toggle")))
            .as_radio(radio);
    }
};

// Opened away from the origin, so that a paint that forgot the widget's position would fail. The
// label starts at 10 + 18 = 28.
TEST_F(CheckTest, ACheckBoxIsTwelvePixelsHighWithItsLabelEighteenToTheRight) {
    open(check(false), 10, 20);
    frame();
    const Rect r = *ui->logical_rect("w");
    EXPECT_EQ(r.h, 12);
    EXPECT_EQ(r.w, ui->metrics.measure("OK", 10) + 18);
    paint();
    ASSERT_EQ(all_texts().size(), 1u);
    EXPECT_EQ(all_texts()[0].text, "OK");
    EXPECT_EQ(all_texts()[0].x, 28);
    EXPECT_EQ(all_texts()[0].color, tokens::client_theme()[88].to_color());
    // Sunken square, no dot while unchecked.
    EXPECT_EQ(areas_of(3), (std::vector<Rect>{{10, 20, 12, 12}}));
    // The one-pixel edges share corner pixels. The right one is at x = 10 + 12 - 1 = 21 and the
    // lower one at y = 20 + 12 - 1 = 31.
    EXPECT_EQ(areas_of(5), (std::vector<Rect>{{10, 20, 12, 1}, {10, 20, 1, 12}}));
    EXPECT_EQ(areas_of(6), (std::vector<Rect>{{21, 20, 1, 12}, {10, 31, 12, 1}}));
    EXPECT_TRUE(areas_of(54).empty());

    app.checked = true;
    app.disabled = true;
    frame();
    paint();
    // The dot is inset by 3 on each side: 10 + 3 = 13, 20 + 3 = 23, and 3 + 6 + 3 fills the 12
    // pixels. Disabling changes the label's colour but leaves the dot.
    EXPECT_EQ(areas_of(54), (std::vector<Rect>{{13, 23, 6, 6}}));
    EXPECT_EQ(all_texts()[0].color, tokens::client_theme()[90].to_color());
}

TEST_F(CheckTest, ARadioButtonDrawsARoundDiscAndDot) {
    app.checked = true;
    open(check(true));
    frame();
    EXPECT_EQ(ui->node(*ui->find("w")).widget->kind(), "radio");
    paint();
    // Span, then its left end, then its right end, row by row.
    const std::vector<std::tuple<float, float, std::size_t, std::size_t>> rows = {
        {4, 4, 5, 5}, {2, 8, 3, 5}, {1, 10, 3, 5}, {1, 10, 3, 5},  {0, 12, 3, 5},  {0, 12, 3, 5},
        {0, 12, 3, 6}, {0, 12, 3, 6}, {1, 10, 3, 6}, {1, 10, 3, 6}, {2, 8, 3, 6}, {4, 4, 6, 6}};
    // Twelve rows of three fills make the disc and six more make the dot. This has to be an
    // ASSERT, because the loop indexes up to fill 35.
    ASSERT_GE(all_fills().size(), 36u + 6u);
    const auto colour = [](std::size_t token) { return tokens::client_theme()[token].to_color(); };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const auto [from, width, span, right] = rows[row];
        const float y = static_cast<float>(row);
        EXPECT_EQ(all_fills()[3 * row].area, (Rect{from, y, width, 1}));
        EXPECT_EQ(all_fills()[3 * row].color, colour(span));
        EXPECT_EQ(all_fills()[3 * row + 1].area, (Rect{from, y, 1, 1}));
        EXPECT_EQ(all_fills()[3 * row + 1].color, colour(5));
        // The right end is the last pixel inside the span: row 0 starts at 4 and is 4 wide, so it
        // lies at 4 + 4 - 1 = 7.
        EXPECT_EQ(all_fills()[3 * row + 2].area, (Rect{from + width - 1, y, 1, 1}));
        EXPECT_EQ(all_fills()[3 * row + 2].color, colour(right));
    }
    EXPECT_EQ(areas_of(54), (std::vector<Rect>{{4, 3, 4, 1}, {3, 4, 6, 1}, {3, 5, 6, 1}, {3, 6, 6, 1},
                                                   {3, 7, 6, 1}, {4, 8, 4, 1}}));
}

TEST_F(CheckTest, ABoxNotReadYetIsEmpty) {
    // The app already says checked, so a dot would appear if painting asked the app itself. Until
    // a frame has read the value, the box must count as unchecked.
    app.checked = true;
    open(check(false));
    ui->layout_one(0);  // laid out, never bound
    paint();
    EXPECT_TRUE(areas_of(54).empty());
}

TEST_F(CheckTest, AClickOnlySendsTheMessageAndTheBoxFollowsTheApplication) {
    open(check(false));
    frame();
    EXPECT_EQ(click(5, 5), std::vector<std::string>{"toggle"});
    // A frame between click and paint gives the widget the chance to show a tick of its own; it
    // must still show the app's value, which is false.
    frame();
    paint();
    EXPECT_TRUE(areas_of(54).empty());  // the application has not changed yet
    app.checked = true;
    frame();
    paint();
    EXPECT_EQ(areas_of(54).size(), 1u);

    app.disabled = true;
    frame();
    EXPECT_TRUE(click(5, 5).empty());
    // A right click never sends.
    app.disabled = false;
    // Without this frame the box would still be disabled, and the right click would send nothing
    // for the wrong reason.
    frame();
    send(ev::MouseButton{{platform::MouseButton::Kind::Right, 0}, true, {}});
    EXPECT_TRUE(send(ev::MouseButton{{platform::MouseButton::Kind::Right, 0}, false, {}}).msgs.empty());
}

// ---- Switches ----

struct SwitchTest : CheckTest {
    // Counts calls of the child builder, which is how the tests tell a rebuild from a child that
    // was kept.
    int builds = 0;
    // The switch's current child.
    NodeId child() { return ui->node(*ui->find("w")).children.at(0); }
    template <class V>
    void open_switch(V value) {
        // Each build returns a probe with the same key and size, so only the node's id can show
        // that the child was replaced.
        open(Switch::bound<CheckApp>(std::move(value), [this](const CheckApp&) {
            ++builds;
            return probe("page", [](Probe& p) { p.own = {40, 20}; }).keyed("page");
        }));
    }
};

TEST_F(SwitchTest, AnEqualValueBuildsTheChildOnceHoweverManyFramesPass) {
    open_switch([](const CheckApp& a) { return a.page; });
    EXPECT_EQ(builds, 0);  // no child before the first structure pass
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(*ui->logical_rect("w"), (Rect{0, 0, 40, 20}));  // the switch takes its child's size
    const NodeId first = child();

    // A change replaces the child even when the new one is identical.
    app.page = 1;
    frame();
    // The second frame sees the same value again. A count of 2 and not 3 shows that the new value
    // was stored when the child was rebuilt.
    frame();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(ui->is_live(first));
    EXPECT_EQ(ui->find("w/page"), child());
}

TEST_F(SwitchTest, AValueThatStaysNotANumberDoesNotRebuildOnEveryFrame) {
    // NaN == NaN is false, so a switch that compared with plain == would see a change on each of
    // the four frames.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    app.scroll = nan;
    open_switch([](const CheckApp& a) { return a.scroll; });
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(builds, 1);
    app.scroll = 12.5f;
    frame();
    EXPECT_EQ(builds, 2);

    // Inside a compound value too.
    builds = 0;
    app.scroll = nan;
    app.rows = {"a", "b"};
    // NaN sits directly in the tuple and again inside an optional, so the comparison has to treat
    // NaN as equal at every depth. The later push_back changes only the vector, and that alone
    // must cause a rebuild.
    open_switch([](const CheckApp& a) { return std::make_tuple(a.scroll, std::make_optional(a.scroll), a.rows); });
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(builds, 1);
    app.rows.push_back("c");
    frame();
    EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace kemu::ui::testing
