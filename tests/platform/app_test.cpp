/*
 * Drives an App through window events by hand and checks what reaches its handler, its window and
 * its sleep callback. AppFixture::make hands the App a Recorder, a sleep function that only notes
 * the request and a clock that reads the fixture's now, then calls resumed with the FakeSystem,
 * which opens the window. Tests call make first, set answers on the recorder or state on the fake
 * window, send events and compare the records. No real window or time is involved: now moves on
 * when the recorder's redraw adds its cost.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/app.hpp"

namespace kemu::platform {
namespace {

using namespace std::chrono_literals;

// Records every call; answers are set by the test.
struct Recorder final : AppHandler {
    std::vector<InputEvent> inputs;
    std::vector<WindowGeometry> saved;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resizes;
    int close_asks = 0;
    int redraws = 0;
    bool allow_close = true;
    std::optional<Key> quit_key;  // input answers true for a press of this key
    std::optional<std::string> geometry_text;
    bool fullscreen = false;
    // Empty means no frame limit, so the App is not expected to sleep after a redraw.
    std::optional<std::chrono::nanoseconds> budget;
    std::chrono::nanoseconds redraw_cost{0};
    // Points at the fixture's now, which the App's clock callback also reads; while it is null a
    // redraw takes no time.
    std::chrono::steady_clock::time_point* clock = nullptr;

    void start(std::shared_ptr<Waker>) override {}
    void resumed(std::shared_ptr<Window>) override {}
    void woken() override {}
    // Records the event before answering, so the press that ends the program is in the list too.
    // An empty quit_key equals no key code, so the answer is false for every event until a test
    // sets one.
    bool input(const InputEvent& event) override {
        inputs.push_back(event);
        const auto* key = std::get_if<input::Key>(&event);
        return key && key->pressed && quit_key == key->code;
    }
    void redraw() override {
        ++redraws;
        // Drawing appears to take redraw_cost: the App reads a later time after this call than
        // before it.
        if (clock) *clock += redraw_cost;
    }
    std::optional<std::chrono::nanoseconds> frame_budget() override { return budget; }
    bool close_requested() override {
        ++close_asks;
        return allow_close;
    }
    void save_window_geometry(const WindowGeometry& g) override { saved.push_back(g); }
    void resized(std::uint32_t w, std::uint32_t h) override { resizes.emplace_back(w, h); }
    std::optional<std::string> saved_window_geometry() override { return geometry_text; }
    bool fullscreen_wanted() override { return fullscreen; }
};

// Tests write window_state directly to play a maximized or fullscreen window, and the App sees it
// through state().
struct FakeWindow final : Window {
    WindowState window_state;
    std::vector<bool> fullscreen_calls;
    void set_title(std::string_view) override {}
    WindowState state() const override { return window_state; }
    void set_fullscreen(bool on) override {
        fullscreen_calls.push_back(on);
        // Written back so that state() agrees with the last request, as the App may ask for it on
        // a later event.
        window_state.fullscreen = on;
    }
    PhysicalSize inner_size() const override { return {}; }
    void set_min_inner_size(PhysicalSize) override {}
    SDL_Window* native() const override { return nullptr; }
};

struct FakeSystem final : WindowSystem {
    // One monitor covering 0..1919 by 0..1079, so a saved position of (5000, 5000) lies off it.
    std::vector<MonitorRect> screens{{0, 0, 1920, 1080}};
    std::optional<WindowAttributes> created;
    // Made up front and shared with the App, so the fixture can change and inspect the very window
    // the App holds.
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    std::vector<MonitorRect> monitors() override { return screens; }
    std::expected<std::shared_ptr<Window>, std::string> create_window(const WindowAttributes& a) override {
        // Kept so that a test can check what the App asked for; stays empty if no window was ever
        // requested.
        created = a;
        return window;
    }
};

struct AppFixture : ::testing::Test {
    // Starts at the clock's epoch; tests look only at differences, so the value itself does not
    // matter.
    std::chrono::steady_clock::time_point now{};
    std::vector<std::chrono::nanoseconds> sleeps;
    // Not owned: points into the App's handler, so it is null before make and valid only while app
    // holds that handler.
    Recorder* handler = nullptr;
    FakeSystem system;
    // Declared last and therefore destroyed first, while now, sleeps and system, which its
    // callbacks and handler refer to, still exist.
    std::optional<App> app;

    // Geometry text has to be passed here rather than set afterwards, because the window is
    // created from it during resumed. The function returns void, as the ASSERT macro inside
    // requires.
    void make(std::optional<std::string> geometry = std::nullopt) {
        auto owned = std::make_unique<Recorder>();
        // Taken before the move below, after which owned is null.
        handler = owned.get();
        handler->geometry_text = std::move(geometry);
        handler->clock = &now;
        app.emplace(
            std::move(owned), [this](std::chrono::nanoseconds d) { sleeps.push_back(d); }, [this] { return now; });
        ASSERT_TRUE(app->resumed(system));
    }
    FakeWindow& window() { return *system.window; }
};

TEST_F(AppFixture, RestoresSavedGeometryAndDropsAPositionOffEveryMonitor) {
    make("width=1000\nheight=700\nx=5000\ny=5000\nmaximized=0\n");
    ASSERT_TRUE(system.created);
    // A restored size is in physical pixels, the alternative of the variant that this comparison
    // insists on.
    EXPECT_EQ(system.created->inner_size, (std::variant<LogicalSize, PhysicalSize>{PhysicalSize{1000, 700}}));
    EXPECT_FALSE(system.created->position);
    // Closing saves what was restored, without the dropped position.
    app->window_event(window_event::CloseRequested{});
    ASSERT_EQ(handler->saved.size(), 1u);
    EXPECT_EQ(handler->saved[0], (WindowGeometry{std::nullopt, 1000, 700, false}));
}

TEST_F(AppFixture, RemembersOnlyNormalNonZeroSizesAndPlausiblePositions) {
    make();
    app->window_event(window_event::Resized{0, 500});      // neither remembered nor passed on
    app->window_event(window_event::Resized{1100, 750});
    app->window_event(window_event::Moved{-32000, -32000});  // a minimized window's sentinel
    // One more than the sentinel in x, so this is accepted as a real position even though it is
    // far to the left.
    app->window_event(window_event::Moved{-31999, 0});
    // Set before the next two events, because whether they are remembered depends on the window's
    // state when they arrive.
    window().window_state.maximized = true;
    app->window_event(window_event::Resized{1920, 1050});  // passed on, but not remembered
    app->window_event(window_event::Moved{0, 0});
    EXPECT_EQ(handler->resizes, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{1100, 750}, {1920, 1050}}));

    app->save_geometry();
    ASSERT_EQ(handler->saved.size(), 1u);
    // Size and position are the last normal ones, (-31999, 0) and 1100 by 750, while the maximized
    // flag is the window's state at saving. Restoring thus gives a maximized window that still
    // knows its normal size.
    EXPECT_EQ(handler->saved[0], (WindowGeometry{WindowPosition{-31999, 0}, 1100, 750, true}));
}

// A position alone is not enough for a record: nothing was restored and no Resized came, so there
// is no width or height to write.
TEST_F(AppFixture, NothingIsSavedWithoutARememberedSize) {
    make();
    app->window_event(window_event::Moved{10, 10});
    app->save_geometry();
    EXPECT_TRUE(handler->saved.empty());
}

TEST_F(AppFixture, ARefusedCloseKeepsRunningAfterSavingTheGeometry) {
    make("width=900\nheight=700\n");
    handler->allow_close = false;
    app->window_event(window_event::CloseRequested{});
    // The geometry is saved even though the close is then refused, so a refusal loses nothing.
    EXPECT_EQ(handler->saved.size(), 1u);
    EXPECT_EQ(handler->close_asks, 1);
    EXPECT_FALSE(app->exit_requested());

    handler->allow_close = true;
    app->window_event(window_event::CloseRequested{});
    EXPECT_TRUE(app->exit_requested());
}

// The recorder answers true for Q, which ends the program at once. The text event that follows the
// same press must not reach the handler, and the closing steps, one save and one ask, must not run
// twice.
TEST_F(AppFixture, AKeyThatEndsTheProgramSkipsItsTextAndAsksCloseOnce) {
    make("width=900\nheight=700\n");
    handler->quit_key = Key::Q;
    handler->allow_close = false;  // the answer is ignored when the input handler ended the program
    app->window_event(window_event::Keyboard{"KeyQ", LogicalKey{"q"}, true});
    app->window_event(window_event::TextTyped{"q"});
    EXPECT_TRUE(app->exit_requested());
    EXPECT_EQ(handler->close_asks, 1);
    EXPECT_EQ(handler->saved.size(), 1u);
    ASSERT_EQ(handler->inputs.size(), 1u);
}

// A press is named by its logical key where there is one: Numpad5 with "5" arrives as Digit5. The
// release after the focus loss has no logical key and arrives as Numpad5, not as the Digit5 of the
// earlier press. Six events go in and three come out, since modifier changes produce none
// themselves.
TEST_F(AppFixture, KeysCarryTheCurrentModifiersAndFocusLossClearsTheLatch) {
    make();
    app->window_event(window_event::ModifiersChanged{{true, false, false}});
    app->window_event(window_event::Keyboard{"Numpad5", LogicalKey{"5"}, true});
    app->window_event(window_event::TextTyped{"5"});  // ctrl held: no text
    app->window_event(window_event::FocusLost{});
    app->window_event(window_event::ModifiersChanged{{}});
    app->window_event(window_event::Keyboard{"Numpad5", LogicalKey{}, false});
    app->window_event(window_event::Keyboard{"", LogicalKey{}, true});  // no known code: no event
    const std::vector<InputEvent> expected = {
        input::Key{Key::Digit5, {true, false, false}, true},
        input::FocusLost{},
        input::Key{Key::Numpad5, {}, false},
    };
    EXPECT_EQ(handler->inputs, expected);
}

// Both halves report alt as held; only the second value of ModifiersChanged differs, and it alone
// decides whether the typed character passes.
TEST_F(AppFixture, TextTypedWithAltGrArrivesWhileARealAltKeepsItOut) {
    make();
    // AltGr (Right Alt): the key carries alt, the character it picked is text.
    app->window_event(window_event::ModifiersChanged{{false, false, true}, true});
    app->window_event(window_event::Keyboard{"KeyQ", LogicalKey{"@"}, true});
    app->window_event(window_event::TextTyped{"@"});
    // Left Alt: a command, no text.
    app->window_event(window_event::ModifiersChanged{{false, false, true}, false});
    app->window_event(window_event::Keyboard{"KeyF", LogicalKey{"f"}, true});
    app->window_event(window_event::TextTyped{"f"});
    const std::vector<InputEvent> expected = {
        input::Key{Key::Q, {false, false, true}, true},
        input::Text{U'@'},
        input::Key{Key::F, {false, false, true}, true},
    };
    EXPECT_EQ(handler->inputs, expected);
}

// Wheel and button events carry the modifiers held at the time, moves and leaving do not. The
// coordinates 10.5 and 20.25 are exact in binary, so narrowing them to float still compares equal.
TEST_F(AppFixture, MouseEventsBecomeInputEvents) {
    make();
    app->window_event(window_event::ModifiersChanged{{false, true, false}});
    app->window_event(window_event::CursorMoved{10.5, 20.25});
    app->window_event(window_event::Wheel{0.0f, -1.0f});
    app->window_event(window_event::Button{MouseButton{MouseButton::Kind::Other, 8}, true});
    app->window_event(window_event::PointerLeft{});
    const std::vector<InputEvent> expected = {
        input::MouseMoved{10.5f, 20.25f},
        input::MouseWheel{0.0f, -1.0f, {false, true, false}},
        input::MouseButton{MouseButton{MouseButton::Kind::Other, 8}, true, {false, true, false}},
        input::PointerLeft{},
    };
    EXPECT_EQ(handler->inputs, expected);
}

TEST_F(AppFixture, RedrawSleepsAwayTheRestOfTheBudget) {
    make();
    // Integer division gives 16,666,666 ns; less the 5,000,000 ns the redraw costs, 11,666,666 ns
    // are left to sleep.
    handler->budget = 1'000'000'000ns / 60;
    handler->redraw_cost = 5ms;
    app->window_event(window_event::RedrawRequested{});
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(sleeps[0], 1'000'000'000ns / 60 - 5ms);  // about 11.7 ms

    handler->budget = std::nullopt;  // no limit: never sleeps
    app->window_event(window_event::RedrawRequested{});
    handler->budget = 4ms;  // drawing took longer than the budget
    app->window_event(window_event::RedrawRequested{});
    // Still the one sleep from the first redraw: a 4 ms budget minus 5 ms of drawing leaves
    // nothing, and a negative rest is not passed to the sleep function.
    EXPECT_EQ(sleeps.size(), 1u);
    EXPECT_EQ(handler->redraws, 3);
}

// Only a change reaches the window. Of four redraws, the first finds the setting off and the third
// finds it already on, so neither makes a call.
TEST_F(AppFixture, FullscreenFollowsTheSettingAtTheEndOfARedraw) {
    make();
    app->window_event(window_event::RedrawRequested{});
    handler->fullscreen = true;
    app->window_event(window_event::RedrawRequested{});
    app->window_event(window_event::RedrawRequested{});
    handler->fullscreen = false;
    app->window_event(window_event::RedrawRequested{});
    EXPECT_EQ(window().fullscreen_calls, (std::vector<bool>{true, false}));
}

// Going fullscreen must not overwrite the normal size: 900 by 700 from the saved text survives the
// 1920 by 1080 event, and the move to (0, 0) leaves the position unset.
TEST_F(AppFixture, SizesWhileFullscreenAreNotRemembered) {
    make("width=900\nheight=700\n");
    window().window_state.fullscreen = true;
    app->window_event(window_event::Resized{1920, 1080});
    app->window_event(window_event::Moved{0, 0});
    app->save_geometry();
    ASSERT_EQ(handler->saved.size(), 1u);
    EXPECT_EQ(handler->saved[0], (WindowGeometry{std::nullopt, 900, 700, false}));
}

}  // namespace
}  // namespace kemu::platform
