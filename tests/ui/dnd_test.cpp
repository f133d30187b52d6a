// Drags through Ui::input: the 4 px threshold, window drags moving their root, payloads dropped on targets
// or elsewhere, and remembered window offsets.

#include <gtest/gtest.h>

#include <limits>

#include "ui/support/tree_fixture.hpp"

namespace kemu::ui::testing {
namespace {

using platform::MouseButton;
namespace ev = platform::input;

// The tests feed mouse events to Ui::input and check the returned outcome, the drag held in
// input_state and the offsets of the roots. A test opens its roots and runs a frame first, so that
// there are laid-out nodes to hit, then moves, presses, moves on and releases. The drag lives in
// the Ui between events, while a window's new position shows in its rectangle only after another
// frame. Probes note their events in the fixture's log.
const MouseButton LEFT{MouseButton::Kind::Left, 0};
const MouseButton RIGHT{MouseButton::Kind::Right, 0};

// A probe that can be hit over its area. The key also names the probe, which is why a click on
// "plain" comes back as "plain:click". The log is held by pointer and may be left null.
Element solid(const char* key, layout::Layout l, Log* log = nullptr) {
    return probe(key, l, [log](Probe& p) {
               p.hit_kind = input::Solid;
               p.log = log;
           })
        .keyed(key);
}

struct DragTest : ::testing::Test {
    std::unique_ptr<Ui> ui = make_ui();
    Log log;
    int t = 0;
    input::Outcome send(const platform::InputEvent& e) {
        // Each event comes 10 ms after the one before. frame() uses the same clock without
        // advancing it, so a frame runs at the time of the last event.
        t += 10;
        return ui->input(e, NoApp{}, input::BandRange::all(), at_ms(t));
    }
    input::Outcome move(float x, float y) { return send(ev::MouseMoved{x, y}); }
    input::Outcome press(MouseButton b = LEFT) { return send(ev::MouseButton{b, true, {}}); }
    input::Outcome release(MouseButton b = LEFT) { return send(ev::MouseButton{b, false, {}}); }
    void frame() { ui->frame(NoApp{}, at_ms(t)); }
    // Returns a copy of the rectangle from the latest layout. The root must be open, since the
    // result of the lookup is dereferenced unchecked.
    Rect rect_of(const char* key) { return ui->node(ui->root(key)->node).rect; }
};

TEST_F(DragTest, ATitleBarDragMovesItsWindowFromFourPixelsOn) {
    layout::Layout l;
    l.width = layout::Size::fixed(100);
    l.height = layout::Size::fixed(60);
    Element title = solid("title", fixed_at(0, 0, 100, 10), &log);
    // The mark is on the title, yet it is the root "w" that moves. The log is passed so that the
    // title can also take part in clicks.
    title.common.drags_root = true;
    Element w = probe("w", l);
    w.common.children.push_back(std::move(title));
    ui->open(root_spec(std::move(w), "w", RootKind::window()));
    frame();
    // The centre follows from an 800 x 600 area: (800 - 100) / 2 = 350 and (600 - 60) / 2 = 270.
    const Rect start = rect_of("w");  // centred: (350, 270)
    move(start.x + 5, start.y + 5);
    press();
    // 3.9 px is not enough; the press still stands.
    EXPECT_EQ(move(start.x + 5 + 3.9f, start.y + 5).cursor, input::Arrow);
    EXPECT_FALSE(ui->input_state.drag);
    // The press was at +5, so +9 is exactly 4 px away. The threshold itself already counts as a
    // drag.
    const auto step = move(start.x + 9, start.y + 5);
    EXPECT_TRUE(step.consumed);
    EXPECT_EQ(step.cursor, input::Grab);
    move(start.x + 25, start.y + 35);
    frame();
    // The window moves by the whole distance from the press, 25 - 5 = 20 and 35 - 5 = 30. The
    // first 4 px are not lost.
    EXPECT_EQ(rect_of("w"), (Rect{start.x + 20, start.y + 30, 100, 60}));
    // The release ends the drag without a click; the offset is remembered for the next opening.
    auto up = release();
    EXPECT_TRUE(up.consumed);
    EXPECT_TRUE(up.msgs.empty());
    EXPECT_EQ(ui->remembered_positions().at("w"), (std::pair<float, float>{20, 30}));

    // Dragged far out, the next layout clamps the window and rewrites the offset.
    move(start.x + 25, start.y + 35);
    // The title bar has moved along by (20, 30), so the pointer at (+25, +35) is again 5 px inside
    // it.
    press();
    move(start.x + 2000, start.y + 35);
    release();
    frame();
    EXPECT_EQ(rect_of("w").x, 700.0f);
    // The right edge stops at 800, so x is at most 800 - 100 = 700. Measured from the centred 350,
    // that leaves an offset of 350.
    EXPECT_EQ(ui->root("w")->offset.first, 350.0f);
}

TEST_F(DragTest, OnlyTheLeftButtonDragsAndANodeWithoutASourceStillClicks) {
    Element plain = solid("plain", fixed_at(0, 0, 50, 50), &log);
    ui->open(root_spec(std::move(plain), "w", RootKind::window()));
    frame();
    const Rect r = rect_of("w");
    move(r.x + 5, r.y + 5);
    press(RIGHT);
    move(r.x + 30, r.y + 5);
    EXPECT_FALSE(ui->input_state.drag);
    release(RIGHT);
    press();
    move(r.x + 30, r.y + 5);
    EXPECT_FALSE(ui->input_state.drag);
    // The pointer went 25 px, far over the threshold, but at x + 30 it is still on the 50 px wide
    // node. With no drag begun, press and release on the same node make a click.
    EXPECT_EQ(strings_of(release().msgs), (std::vector<std::string>{"plain:click"}));
}

TEST_F(DragTest, APayloadIsDroppedOnTheFirstTargetOrGoesBackToItsSource) {
    using dnd::Payload;
    Element cell = solid("cell", fixed_at(0, 0, 20, 20), &log)
                       .drag([](AppRef) { return std::optional<Payload>(Payload{Payload::BarCell{1, 2}}); });
    // The source itself supplies this message, and it carries the payload's cell number, so
    // "elsewhere 2" also proves that the payload came back intact.
    cell.common.dnd.on_drop_elsewhere = [](Payload p) {
        return Msg(std::string("elsewhere ") + std::to_string(std::get<Payload::BarCell>(p.value).cell));
    };
    // A bar that accepts only cells, holding a panel that refuses everything: the bar is never asked there.
    Element bar = solid("bar", fixed_at(100, 0, 100, 40))
                      .drop_target([](AppRef, const Payload& p) { return std::holds_alternative<Payload::BarCell>(p.value); },
                                   [](Payload) { return Msg(std::string("dropped on bar")); });
    // The refuser's position is relative to the bar, so it covers x from 100 + 150 = 250 to 270.
    // The case at (255, 5) therefore lies on both targets, with the refuser on top.
    bar.common.children.push_back(solid("refuser", fixed_at(150, 0, 20, 20))
                                      .drop_target([](AppRef, const Payload&) { return false; },
                                                   [](Payload) { return Msg(std::string("never")); }));
    layout::Layout l;
    l.width = layout::Size::fixed(300);
    l.height = layout::Size::fixed(100);
    Element w = probe("w", l);
    w.common.children.push_back(std::move(cell));
    w.common.children.push_back(std::move(bar));
    RootSpec spec = root_spec(std::move(w), "w", RootKind::window());
    // Pinned to the origin, so that the pointer positions in the cases are the same as positions
    // inside the window.
    spec.placement = layout::RootPlacement::at({0, 0, 300, 100});
    ui->open(std::move(spec));
    frame();

    struct Case {
        const char* name;
        float x, y;
        std::vector<std::string> msgs;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"on the bar", 110, 30, {"dropped on bar"}, true},
        {"on the refusing child", 255, 5, {"elsewhere 2"}, false},
        {"on no target", 50, 80, {"elsewhere 2"}, false},
        {"outside every root", 600, 500, {"elsewhere 2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        move(5, 5);
        press();
        move(c.x, c.y);
        ASSERT_TRUE(ui->input_state.drag);
        // std::get throws if the drag is of another kind, so this line also checks that the
        // payload is being carried and no window is moving.
        const auto& carry = std::get<dnd::Drag::Carry>(ui->input_state.drag->value);
        EXPECT_EQ(carry.accepted, c.accepted);
        EXPECT_FALSE(ui->input_state.hovered);  // no tooltip while carrying
        auto up = release();
        EXPECT_TRUE(up.consumed);
        EXPECT_EQ(strings_of(up.msgs), c.msgs);
        EXPECT_FALSE(ui->input_state.drag);
    }
    // The log spans all four cases: a press that turned into a drag must never also click its
    // source.
    EXPECT_EQ(std::count(log.begin(), log.end(), "cell:click"), 0);

    // A focus loss ends a drag without a message.
    move(5, 5);
    press();
    // The pointer is over the bar, which would accept the payload, so a release handled as a drop
    // would send "dropped on bar".
    move(110, 30);
    send(ev::FocusLost{});
    EXPECT_FALSE(ui->input_state.drag);
    EXPECT_TRUE(release().msgs.empty());
}

TEST_F(DragTest, RememberedPositionsKeepClosedRootsAndSkipPopupsAndNotANumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ui->open(root_spec(probe("a"), "a", RootKind::window()));
    RootSpec fixed = root_spec(probe("f"), "fixed", RootKind::window());
    fixed.placement = layout::RootPlacement::at({0, 0, 10, 10});
    ui->open(std::move(fixed));
    ui->open_popup(root_spec(probe("p"), "popup", RootKind::window()), ui->root("a")->node);
    frame();
    // One entry for an open root, one for a root that is not open and one with a NaN. The first
    // takes effect at once, the second is kept for later and the third is dropped whole, though
    // its y is a valid number.
    ui->remember_positions({{"a", {5, 6}}, {"closed", {1, 2}}, {"broken", {nan, 3}}});
    EXPECT_EQ(ui->root("a")->offset, (std::pair<float, float>{5, 6}));
    EXPECT_GE(ui->root("a")->change, 2);
    const auto saved = ui->remembered_positions();
    EXPECT_EQ(saved, (std::map<std::string, std::pair<float, float>>{{"a", {5, 6}}, {"closed", {1, 2}}}));
}

}  // namespace
}  // namespace kemu::ui::testing
