// Scripted input through Ui::input: clicks, focus and Tab, Escape and Enter, popups, the wheel, hover.

#include <gtest/gtest.h>

#include <limits>

#include "graphics/support/log_capture.hpp"
#include "ui/support/tree_fixture.hpp"
#include "ui/support/widget_fixture.hpp"
#include "ui/widgets/switch.hpp"

namespace kemu::ui::testing {
namespace {

using platform::Key;
using platform::MouseButton;
namespace ev = platform::input;

const MouseButton PRIMARY_BUTTON{MouseButton::Kind::Left, 0};
const MouseButton SECONDARY_BUTTON{MouseButton::Kind::Right, 0};

// A 200 x 100 window placed at (0, 0) with buttons the test adds; events are routed through every band.
struct InputTest : ::testing::Test {
    std::unique_ptr<Ui> ui = make_ui();
    Log log;
    int t = 0;

    Element button(const char* key, float x, float y, std::function<void(Probe&)> more = {}) {
        return probe(key, fixed_at(x, y, 20, 10), [&, more](Probe& p) {
                   p.hit_kind = input::Solid;
                   p.log = &log;
                   if (more) more(p);
               })
            .keyed(key);
    }
    RootSpec window(const char* name, std::vector<Element> children, float x = 0) {
        layout::Layout l;
        l.width = layout::Size::fixed(200);
        l.height = layout::Size::fixed(100);
        Element w = probe(name, l);
        for (auto& c : children) w.common.children.push_back(std::move(c));
        RootSpec spec = root_spec(std::move(w), name, RootKind::window());
        spec.placement = layout::RootPlacement::at({x, 0, 200, 100});
        return spec;
    }
    void frame() { ui->frame(NoApp{}, at_ms(t)); }
    input::Outcome send(const platform::InputEvent& e) {
        t += 10;
        return ui->input(e, NoApp{}, input::BandRange::all(), at_ms(t));
    }
    input::Outcome move(float x, float y) { return send(ev::MouseMoved{x, y}); }
    input::Outcome press(MouseButton b = PRIMARY_BUTTON) { return send(ev::MouseButton{b, true, {}}); }
    input::Outcome release(MouseButton b = PRIMARY_BUTTON) { return send(ev::MouseButton{b, false, {}}); }
    input::Outcome key(Key k, bool shift = false, bool ctrl = false) {
        return send(ev::Key{k, {ctrl, shift, false}, true});
    }
    std::optional<std::string> focus_path() {
        if (!ui->input_state.focus || !ui->is_live(*ui->input_state.focus)) return std::nullopt;
        return ui->node(*ui->input_state.focus).path.text();
    }
};

TEST_F(InputTest, AClickNeedsPressAndReleaseWithOneButtonOverTheSameSolidNode) {
    ui->open(window("w", [&] {
        std::vector<Element> v;
        v.push_back(button("ok", 10, 10));
        v.push_back(button("no", 50, 10));
        return v;
    }()));
    frame();
    move(15, 15);
    auto down = press();
    EXPECT_TRUE(down.consumed);
    auto up = release();
    EXPECT_EQ(strings_of(up.msgs), (std::vector<std::string>{"ok:click"}));
    EXPECT_TRUE(up.consumed);

    // Moved off before the release: consumed, no click.
    press();
    move(55, 15);
    auto off = release();
    EXPECT_TRUE(off.msgs.empty());
    EXPECT_TRUE(off.consumed);

    // Left down, right up: no click.
    press();
    auto other = release(SECONDARY_BUTTON);
    EXPECT_TRUE(other.msgs.empty());
    release();  // a release without a press on a solid node is still consumed
    // The press is held while the pointer moves off ("held" again), even past the drag threshold.
    EXPECT_EQ(log, (std::vector<std::string>{"ok:press", "ok:held", "ok:click", "ok:press", "ok:held", "ok:held",
                                              "no:press", "no:held"}));

    // A right click raises nothing here but clicks, and never presses.
    log.clear();
    move(15, 15);
    press(SECONDARY_BUTTON);
    EXPECT_EQ(strings_of(release(SECONDARY_BUTTON).msgs), (std::vector<std::string>{"ok:click-other"}));
    EXPECT_EQ(log, (std::vector<std::string>{"ok:click-other"}));

    // Over nothing: not consumed.
    move(500, 500);
    EXPECT_FALSE(press().consumed);
    EXPECT_FALSE(release().consumed);
}

TEST_F(InputTest, APressRaisesItsWindowAndADeadNodeEndsConsumedWithoutAMessage) {
    ui->open(window("a", [&] {
        std::vector<Element> v;
        v.push_back(button("x", 10, 10));
        return v;
    }()));
    ui->open(window("b", {}, 300));
    frame();
    move(15, 15);
    press();
    EXPECT_EQ(ui->roots().back().key, "a");
    ui->open(window("a", {}));  // the pressed button is gone
    frame();
    auto up = release();
    EXPECT_TRUE(up.msgs.empty());
    EXPECT_TRUE(up.consumed);
}

// A press on a dialog brings up the window it stands over, the dialog over it; a dialog of that dialog does
// the same. The window on top is the one that stands over every other, even while an event passes it by.
TEST_F(InputTest, APressOnADialogRaisesItsWindowAndTheWindowOnTopCountsARootLeftInert) {
    const auto dialog_of = [&](const char* name, const char* parent, float x) {
        RootSpec spec = window(name, [&] {
            std::vector<Element> v;
            v.push_back(button("ok", 10, 10));
            return v;
        }(), x);
        spec.kind = RootKind::dialog(parent);
        return spec;
    };
    ui->open(window("a", {}));
    ui->open(dialog_of("a_ask", "a", 400));
    ui->open(dialog_of("a_ask_more", "a_ask", 800));
    ui->open(window("b", {}, 1200));
    frame();
    const auto top = [&] { return ui->roots()[*ui->top_window(input::BandRange::all())].key; };
    ASSERT_EQ(top(), "b");
    ui->set_inert("b", true);
    EXPECT_EQ(top(), "b") << "an inert root still stands where it stands";
    ui->set_inert("b", false);
    for (const char* pressed : {"a_ask", "a_ask_more"}) {
        ui->raise("b");
        move(std::string_view(pressed) == "a_ask" ? 415 : 815, 15);
        press();
        release();
        EXPECT_EQ(ui->roots().back().key, "a") << pressed;
        EXPECT_EQ(top(), "a_ask_more") << pressed;
    }
}

// A probe of another kind, to stand where a probe stood.
struct OtherKind : Probe {
    std::string_view kind() const override { return "other"; }
};

TEST_F(InputTest, APressAndItsReleaseOnEitherSideOfARebuildClickTheNodeOfTheSamePathKindAndPlace) {
    const auto focusable = [](Probe& p) { p.can_focus = true; };
    const auto one = [](Element e) {
        std::vector<Element> v;
        v.push_back(std::move(e));
        return v;
    };
    // The window "w" with the button "ok" at x.
    const auto with_ok_at = [&](float x) { return window("w", one(button("ok", x, 10, focusable))); };
    // The window "w" whose view switch mounts the button again each time `generation` changes.
    int generation = 0;
    const auto switched = [&] {
        widgets::switch_::SwitchWidget<int> view;
        view.value = [&generation](AppRef) { return generation; };
        view.build = [&](AppRef) { return button("ok", 10, 10, focusable); };
        Element e = Element::make(std::move(view));
        e.common.layout = fixed_at(0, 0, 200, 100);
        return window("w", one(std::move(e)));
    };
    const auto other_kind = [&] {
        OtherKind other;
        other.name = "ok";
        other.hit_kind = input::Solid;
        other.log = &log;
        Element e = Element::make(std::move(other)).keyed("ok");
        e.common.layout = fixed_at(10, 10, 20, 10);
        return window("w", one(std::move(e)));
    };
    struct Case {
        const char* what;
        std::function<RootSpec()> first;
        std::function<void()> rebuild;
        bool clicks;
        bool follows = true;  // focus and hover follow to the new node
    };
    const std::vector<Case> cases{
        {"the window opened again", [&] { return with_ok_at(10); }, [&] { ui->open(with_ok_at(10)); }, true},
        {"the button mounted again by a view switch", switched, [&] { ++generation; }, true},
        {"the window closed, then opened again", [&] { return with_ok_at(10); },
         [&] {
             ui->close("w");
             frame();
             ui->open(with_ok_at(10));
         },
         true, false},
        {"the button moved away from the pointer", [&] { return with_ok_at(10); }, [&] { ui->open(with_ok_at(100)); },
         false},
        {"the button gone", [&] { return with_ok_at(10); }, [&] { ui->open(window("w", {})); }, false},
        {"another kind of widget at its path", [&] { return with_ok_at(10); }, [&] { ui->open(other_kind()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui->open(c.first());
        frame();
        move(15, 15);
        press();
        ASSERT_EQ(focus_path(), "w/ok");
        c.rebuild();
        frame();
        const auto up = release();
        EXPECT_TRUE(up.consumed);
        if (c.clicks) {
            EXPECT_EQ(strings_of(up.msgs), (std::vector<std::string>{"ok:click"}));
            // Focus and hover follow to the new node: the field keeps the keys, the tooltip its timer.
            if (c.follows) {
                EXPECT_EQ(focus_path(), "w/ok");
                ASSERT_TRUE(ui->input_state.hovered);
                EXPECT_EQ(ui->node(*ui->input_state.hovered).path.text(), "w/ok");
                EXPECT_TRUE(ui->input_state.hover_since);
            }
        } else {
            EXPECT_TRUE(up.msgs.empty());
        }
        ui->close("w");
        move(300, 300);
    }
}

TEST_F(InputTest, APressActsOnlyOnWhatAPresentedFrameShowedAndOnAWindowThatSpendsOnlyAfterTheDoubleClickTime) {
    graphics::DrawQueues queues;
    paint::QueueCanvas canvas{queues};
    SpriteLog sprites;
    const auto paint = [&] { ui->paint(canvas, sprites); };
    const auto window_with_ok = [&](bool spends) {
        std::vector<Element> v;
        v.push_back(button("ok", 10, 10));
        RootSpec spec = window("w", std::move(v));
        spec.spends = spends;
        return spec;
    };
    // The button without a key, inside a row without one.
    const auto unkeyed_ok = [&] {
        Element row = probe("row", fixed_at(0, 0, 200, 100));
        row.common.children.push_back(probe("ok", fixed_at(10, 10, 20, 10), [&](Probe& p) {
            p.hit_kind = input::Solid;
            p.log = &log;
        }));
        std::vector<Element> v;
        v.push_back(std::move(row));
        return window("w", std::move(v));
    };
    // The button as a view switch shows it, mounted again each time `generation` changes; keyed or not.
    int generation = 0;
    const auto switched_ok = [&](bool keyed) {
        widgets::switch_::SwitchWidget<int> view;
        view.value = [&generation](AppRef) { return generation; };
        view.build = [&, keyed](AppRef) {
            Element ok = button("ok", 10, 10);
            if (!keyed) ok.common.key.reset();
            return ok;
        };
        Element e = Element::make(std::move(view));
        e.common.layout = fixed_at(0, 0, 200, 100);
        std::vector<Element> v;
        v.push_back(std::move(e));
        return window("w", std::move(v));
    };
    // The frame that first shows "w" is presented at 1000 ms.
    constexpr int shown = 1000;
    struct Case {
        const char* what;
        bool spends;
        int press_after;  // ms after the frame that showed the window was presented; the stamp of the press
        // What happens after that frame and before the press is read: the window built again or reopened, painted
        // into a frame that is not presented yet.
        std::function<void()> meanwhile;
        bool clicks;
        std::function<RootSpec()> first = {};  // the window as it opens; the keyed "ok" without one
    };
    const auto nothing = [] {};
    const auto rebuilt = [&] { ui->open(window_with_ok(false)); };
    const auto rebuilt_unkeyed = [&] { ui->open(unkeyed_ok()); };
    const auto switched_again = [&] { ++generation; };
    const auto rebuilt_spending = [&] { ui->open(window_with_ok(true)); };
    const auto reopened = [&] {
        ui->close("w");
        ui->open(window_with_ok(false));
    };
    const std::vector<Case> cases{
        {"stamped before the frame was presented", false, -1, nothing, false},
        {"stamped as the frame was presented", false, 0, nothing, true},
        {"stamped after the frame was presented", false, 1, nothing, true},
        {"stamped long before", false, -900, nothing, false},
        {"spends, 1 ms after", true, 1, nothing, false},
        {"spends, 399 ms after", true, 399, nothing, false},
        {"spends, 400 ms after", true, 400, nothing, true},
        {"spends, 2 s after", true, 2000, nothing, true},
        {"built again since: the button was seen", false, 1, rebuilt, true},
        {"spends, built again since: its time goes on", true, 400, rebuilt_spending, true},
        {"closed and opened again since: not seen yet", false, 1, reopened, false},
        {"closed and opened again, 2 s later: not seen yet", false, 2000, reopened, false},
        // A node without a key, or what a view switch shows, keeps its time as a keyed one does: the press made
        // 2 s after it came up, read after a frame that built it again, acts.
        {"unkeyed, built again since: seen", false, 2000, rebuilt_unkeyed, true, unkeyed_ok},
        {"unkeyed, stamped before the frame: not seen", false, -1, rebuilt_unkeyed, false, unkeyed_ok},
        {"unkeyed under a switch, built again since: seen", false, 2000, switched_again, true,
         [&] { return switched_ok(false); }},
        {"keyed under a switch, built again since: seen", false, 2000, switched_again, true,
         [&] { return switched_ok(true); }},
        // What a switch shows is built only when the new window is first bound, after the window was mounted
        // again: it keeps the time of what stood in its place in the window before, keyed or not.
        {"keyed under a switch, the window built again since: seen", false, 2000, [&] { ui->open(switched_ok(true)); },
         true, [&] { return switched_ok(true); }},
        {"unkeyed under a switch, the window built again since: seen", false, 2000,
         [&] { ui->open(switched_ok(false)); }, true, [&] { return switched_ok(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui = make_ui();
        log.clear();
        ui->presented(at_ms(0));  // the host presents frames
        ui->open(c.first ? c.first() : window_with_ok(c.spends));
        frame();
        paint();
        ui->presented(at_ms(shown));
        c.meanwhile();
        frame();
        paint();
        move(15, 15);
        const auto down = send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(shown + c.press_after)});
        EXPECT_TRUE(down.consumed) << "a press on a button is never left to what lies under it";
        const auto up = release();
        EXPECT_TRUE(up.consumed);
        EXPECT_EQ(strings_of(up.msgs), c.clicks ? std::vector<std::string>{"ok:click"} : std::vector<std::string>{});
        // A press that does not count does not press either.
        EXPECT_EQ(log.empty(), !c.clicks);
    }

    // A refusal's line gives the press's stamp, when the node was first seen and when the last frame was handed
    // over, on the tree's clock: a refusal on a busy machine tells whether the press came before the frame.
    {
        graphics::testing::LogCapture captured;
        ui = make_ui();
        ui->presented(at_ms(0));
        ui->open(window_with_ok(false));
        frame();
        paint();
        ui->presented(at_ms(shown));
        move(15, 15);
        send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(shown - 1)});
        release();
        const auto lines = captured.lines_at(spdlog::level::info);
        const auto refusal = std::ranges::find_if(lines, [](const std::string& line) {
            return line.starts_with("kemu-ui: press before the node was seen");
        });
        ASSERT_NE(refusal, lines.end());
        EXPECT_NE(refusal->find("path=w/ok press=999.0 read="), std::string::npos) << *refusal;
        EXPECT_NE(refusal->find(" seen=1000.0 last_frame=1000.0"), std::string::npos) << *refusal;
    }

    // A press that carries no stamp counts as made when it was read.
    ui = make_ui();
    ui->presented(at_ms(0));
    ui->open(window_with_ok(false));
    frame();
    paint();
    move(15, 15);
    press();
    EXPECT_TRUE(release().msgs.empty()) << "painted, never presented";
    ui->presented(at_ms(t));
    move(15, 15);
    press();
    EXPECT_EQ(strings_of(release().msgs), (std::vector<std::string>{"ok:click"}));

    // A root the host paints itself counts as seen only through a frame that drew it.
    ui = make_ui();
    ui->presented(at_ms(0));
    RootSpec hits = window_with_ok(false);
    hits.host_painted = true;
    ui->open(std::move(hits));
    frame();
    paint();
    ui->presented(at_ms(t));
    move(15, 15);
    press();
    EXPECT_TRUE(release().msgs.empty()) << "never drawn";
    ui->paint_root("w", canvas, sprites);
    ui->presented(at_ms(t));
    move(15, 15);
    press();
    EXPECT_EQ(strings_of(release().msgs), (std::vector<std::string>{"ok:click"}));
}

// The second and third click of a click that closed a window fall where it stood: within the double-click time
// after the screen showed it gone they act on nothing that lay beneath it (a window under it, the map), while a
// window that came up there since takes them as it would. A window that closed without a click on it (a key
// closed it, or the server) holds no click back; one that the answer to a click closed late, as on a busy machine,
// holds back each click that follows the one before within the double-click time.
TEST_F(InputTest, APressWhereAWindowJustClosedActsOnNothingThatLayBeneathIt) {
    graphics::DrawQueues queues;
    paint::QueueCanvas canvas{queues};
    SpriteLog sprites;
    const auto show = [&](int at) {
        frame();
        ui->paint(canvas, sprites);
        ui->presented(at_ms(at));
    };
    const auto with_button = [&](const char* name, const char* key, float x) {
        std::vector<Element> v;
        v.push_back(button(key, 10, 10));
        return window(name, std::move(v), x);
    };
    // "w" stands at (0, 0, 200, 100) over "under" at (100, 0, 200, 100), whose button "b" lies at (110, 10) under
    // it. A click on "w"'s button comes shortly before it closes; the frame without it is presented at 1000 ms.
    constexpr int gone = 1000;
    struct Case {
        const char* what;
        float x, y;
        int press_after;  // ms after `gone`: the press's stamp
        // What happens once "w" closed and before the press is read.
        std::function<void()> meanwhile;
        bool taken;                        // the press is kept from what lies beneath every root
        std::vector<std::string> clicks;  // what the release clicks
        // How long before "w" closed the click on it was read; none: it closed without one (a key, the server).
        std::optional<int> clicked_before = 10;
        // How long before it was read the click was stamped (a busy machine reads input late).
        int stamped_before = 0;
    };
    const auto nothing = [&] { show(gone); };
    const auto not_yet_presented = [] {};
    const auto opened_there = [&] {
        ui->open(with_button("later", "l", 0));
        show(gone);
    };
    const auto reopened = [&] {
        show(gone);
        ui->open(with_button("w", "ok", 0));
        show(gone + 50);
    };
    const std::vector<Case> cases{
        {"the map beneath it, 1 ms after", 50, 50, 1, nothing, true, {}},
        {"the map beneath it, 399 ms after", 50, 50, 399, nothing, true, {}},
        {"the map beneath it, 400 ms after", 50, 50, 400, nothing, false, {}},
        {"the map, stamped before the frame without it", 50, 50, -300, nothing, true, {}},
        {"the map, read before any frame without it was presented", 50, 50, 5000, not_yet_presented, true, {}},
        {"on its left edge", 0, 50, 1, nothing, true, {}},
        {"on its bottom edge, just outside", 50, 100, 1, nothing, false, {}},
        {"just outside its right edge", 200, 50, 1, nothing, false, {}},
        {"a window that was under it", 115, 15, 1, nothing, true, {}},
        {"a window that was under it, 400 ms after", 115, 15, 400, nothing, true, {"b:click"}},
        {"a window that came up there since", 15, 15, 1, opened_there, true, {"l:click"}},
        {"the window closed and opened again", 15, 15, 100, reopened, true, {"ok:click"}},
        {"the map beside the window opened again", 50, 50, 100, reopened, true, {}},
        {"the map beside the window opened again, 400 ms after", 50, 50, 400, reopened, false, {}},
        {"closed without a click on it", 50, 50, 1, nothing, false, {}, std::nullopt},
        {"closed 399 ms after a click on it", 50, 50, 1, nothing, true, {}, 399},
        {"closed 400 ms after a click on it", 50, 50, 1, nothing, false, {}, 400},
        {"closed soon after a click stamped long before it was read", 50, 50, 1, nothing, true, {}, 10, 900},
        {"closed long after a click on it, the next one stamped 150 ms after it", 50, 50, -350, nothing, true, {}, 480},
        {"closed long after a click on it, the next one stamped 400 ms after it", 50, 50, -100, nothing, false, {}, 480},
        {"closed long after a click on it, a window that was under it", 115, 15, -350, nothing, true, {}, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui = make_ui();
        log.clear();
        ui->presented(at_ms(0));
        ui->open(with_button("under", "b", 100));
        ui->open(with_button("w", "ok", 0));
        show(100);
        if (c.clicked_before) {
            t = 480;  // the tree's time as the click is read: 500 ms
            move(15, 15);
            send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(500 - c.stamped_before)});
            release();
            ui->frame(NoApp{}, at_ms(500 + *c.clicked_before));  // the tree's time as the window closes
        }
        ui->close("w");
        c.meanwhile();
        move(c.x, c.y);
        const auto down = send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(gone + c.press_after)});
        EXPECT_EQ(down.consumed, c.taken);
        EXPECT_EQ(strings_of(release().msgs), c.clicks);
    }

    // A triple click on a window whose answer is read a second after the first click: each later click follows
    // the one before within the double-click time, the third more than that after the first; a click that
    // follows the third one 400 ms later acts again.
    ui = make_ui();
    ui->presented(at_ms(0));
    ui->open(with_button("w", "ok", 0));
    show(100);
    t = 480;
    move(15, 15);
    send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(500)});
    release();
    ui->frame(NoApp{}, at_ms(1500));
    ui->close("w");
    show(1600);
    move(50, 50);
    for (const auto& [stamp, taken] : {std::pair{800, true}, {1100, true}, {1500, false}}) {
        EXPECT_EQ(send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(stamp)}).consumed, taken) << stamp;
        EXPECT_TRUE(release().msgs.empty());
    }

    // A window whose nodes let every press through held none back, and the HUD's own roots stand where they
    // stood: neither leaves its place behind.
    for (const RootKind& kind : {RootKind::window(), RootKind::base(), RootKind::bar()}) {
        ui = make_ui();
        ui->presented(at_ms(0));
        RootSpec spec = kind == RootKind::window() ? window("w", {}) : with_button("w", "ok", 0);
        spec.kind = kind;
        ui->open(std::move(spec));
        show(100);
        t = 480;
        move(15, 15);
        send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(500)});
        release();
        ui->frame(NoApp{}, at_ms(510));
        ui->close("w");
        show(gone);
        move(50, 50);
        EXPECT_FALSE(send(ev::MouseButton{PRIMARY_BUTTON, true, {}, at_ms(gone + 1)}).consumed);
        release();
    }
}

TEST_F(InputTest, TabCyclesFocusAndWrapsBothWays) {
    ui->open(window("w", [&] {
        std::vector<Element> v;
        for (const char* k : {"a", "b", "c"}) v.push_back(button(k, 10, 10, [](Probe& p) { p.can_focus = true; }));
        return v;
    }()));
    frame();
    struct Step {
        bool shift;
        const char* expected;
    };
    const std::vector<Step> steps = {{false, "w/a"}, {false, "w/b"}, {false, "w/c"}, {false, "w/a"},
                                     {true, "w/c"},  {true, "w/b"},  {true, "w/a"},  {true, "w/c"}};
    for (const Step& s : steps) {
        EXPECT_TRUE(key(Key::Tab, s.shift).consumed);
        EXPECT_EQ(focus_path(), s.expected);
    }
    // Keys go to the focused widget; a release never does.
    key(Key::A);
    send(ev::Key{Key::B, {}, false});
    send(ev::Text{U'x'});
    EXPECT_EQ(strings_of(key(Key::Enter).msgs), (std::vector<std::string>{"c:submit"}));
    EXPECT_EQ(log, (std::vector<std::string>{"c:key-A", "c:char", "c:submit"}));

    // A root without focusable nodes: Tab is consumed and changes nothing.
    auto plain = make_ui();
    plain->open(window("p", {}));
    plain->frame(NoApp{}, at_ms(0));
    EXPECT_TRUE(plain->input(ev::Key{Key::Tab, {}, true}, NoApp{}, input::BandRange::all(), at_ms(1)).consumed);
    EXPECT_FALSE(plain->input_state.focus);
}

TEST_F(InputTest, EscapeAnswersTheTopRootsCloseMessageOrNothingButIsConsumedEither) {
    RootSpec with = window("with", {});
    with.on_close = Msg(std::string("closed"));
    ui->open(window("without", {}));
    frame();
    auto none = key(Key::Escape);
    EXPECT_TRUE(none.consumed);
    EXPECT_TRUE(none.msgs.empty());
    ui->open(std::move(with));
    frame();
    EXPECT_EQ(strings_of(key(Key::Escape).msgs), (std::vector<std::string>{"closed"}));
}

TEST_F(InputTest, EnterClicksTheEnterTargetAndCtrlVPastesOnlyWithoutShift) {
    RootSpec spec = window("dlg", [&] {
        std::vector<Element> v;
        v.push_back(button("ok", 10, 10));
        v.push_back(button("field", 50, 10, [](Probe& p) {
            p.can_focus = true;
            p.copy_on_key = "copied";
        }));
        return v;
    }());
    spec.enter_target = "ok";
    spec.modal = true;
    ui->open(std::move(spec));
    frame();
    EXPECT_EQ(strings_of(key(Key::Enter).msgs), (std::vector<std::string>{"ok:click"}));
    key(Key::Tab);
    key(Key::Tab);
    ASSERT_EQ(focus_path(), "dlg/field");
    ui->input_state.paste = "clip";
    EXPECT_EQ(strings_of(key(Key::V, false, true).msgs), (std::vector<std::string>{"field:paste-clip"}));
    ui->input_state.paste = "clip";
    auto shifted = key(Key::V, true, true);
    EXPECT_EQ(shifted.copy, "copied");  // a Key event, and the widget's copy is handed over
    EXPECT_EQ(log.back(), "field:key-V+ctrl+shift");
    // Keys no widget takes are kept from the game while a modal root is open.
    send(ev::Key{Key::A, {}, false});
    EXPECT_TRUE(send(ev::Key{Key::F1, {}, false}).consumed);
}

TEST_F(InputTest, PopupsCloseOnOutsidePressesAndNotOnTheirOwnButton) {
    int closed = 0;
    ui->open(window("w", [&] {
        std::vector<Element> v;
        v.push_back(button("select", 10, 10, [&](Probe& p) {
            p.click_msg = false;
            p.popups_closed = &closed;
            p.make_popup = [this] {
                std::vector<Element> items;
                items.push_back(button("pick", 0, 0));
                items.push_back(button("inert", 0, 20, [](Probe& p) { p.click_msg = false; }));
                layout::Layout l;
                l.width = layout::Size::fixed(60);
                l.height = layout::Size::fixed(40);
                Element menu = probe("menu", l);
                for (auto& i : items) menu.common.children.push_back(std::move(i));
                RootSpec spec = root_spec(std::move(menu), "menu", RootKind::overlay());
                spec.placement = layout::RootPlacement::at({100, 50, 60, 40});
                return spec;
            };
        }));
        return v;
    }()));
    frame();
    const auto click_at = [&](float x, float y) {
        move(x, y);
        press();
        auto o = release();
        frame();
        return o;
    };
    click_at(15, 15);
    ASSERT_TRUE(ui->is_open("menu"));
    // A click in the popup without a message keeps it; the select button toggles it shut.
    click_at(105, 75);
    EXPECT_TRUE(ui->is_open("menu"));
    click_at(15, 15);
    EXPECT_FALSE(ui->is_open("menu"));
    EXPECT_EQ(closed, 1);
    // Choosing an item closes it.
    click_at(15, 15);
    EXPECT_EQ(strings_of(click_at(105, 55).msgs), (std::vector<std::string>{"pick:click"}));
    EXPECT_FALSE(ui->is_open("menu"));
    // A press outside every node closes it too.
    click_at(15, 15);
    move(700, 500);
    EXPECT_FALSE(press().consumed);
    EXPECT_FALSE(ui->is_open("menu"));
}

TEST_F(InputTest, TheWheelGoesToTheNearestScrollableAncestorAndNotANumberIsDropped) {
    layout::Layout l = fixed_at(0, 0, 200, 100);
    Element list = probe("list", l, [&](Probe& p) {
                       p.can_scroll = true;
                       p.log = &log;
                   }).keyed("list");
    list.common.children.push_back(button("row", 10, 10));
    std::vector<Element> v;
    v.push_back(std::move(list));
    ui->open(window("w", std::move(v)));
    ui->open(window("plain", {}, 300));
    frame();
    move(15, 15);
    EXPECT_EQ(strings_of(send(ev::MouseWheel{0, -1, {}}).msgs), (std::vector<std::string>{"list:wheel"}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto dropped = send(ev::MouseWheel{0, nan, {}});
    EXPECT_TRUE(dropped.consumed);
    EXPECT_TRUE(dropped.msgs.empty());
    EXPECT_EQ(log, (std::vector<std::string>{"list:wheel"}));
    // Over a transparent window area: not consumed.
    move(350, 50);
    EXPECT_FALSE(send(ev::MouseWheel{0, -1, {}}).consumed);
}

TEST_F(InputTest, SmallPointerMovesKeepTheHoverTimerAndALargerOneRestartsIt) {
    ui->open(window("w", [&] {
        std::vector<Element> v;
        v.push_back(button("b", 10, 10));
        return v;
    }()));
    frame();
    move(12, 12);
    const auto since = ui->input_state.hover_since;
    ASSERT_TRUE(since);
    move(14, 14);
    EXPECT_EQ(ui->input_state.hover_since, since);
    move(14.5f, 16.5f);
    EXPECT_NE(ui->input_state.hover_since, since);
    move(150, 80);
    EXPECT_FALSE(ui->input_state.hover_since);
}

TEST_F(InputTest, ABackdropBlocksThePointerBelowAModal) {
    ui->open(window("w", [&] {
        std::vector<Element> v;
        v.push_back(button("b", 10, 10));
        return v;
    }()));
    RootSpec m = root_spec(probe("m", fixed_at(0, 0, 10, 10)), "m", RootKind::modal());
    m.placement = layout::RootPlacement::at({600, 500, 10, 10});
    m.backdrop = Backdrop::viewport();
    ui->open(std::move(m));
    frame();
    move(15, 15);
    EXPECT_TRUE(press().consumed);
    EXPECT_TRUE(release().msgs.empty());
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace kemu::ui::testing
