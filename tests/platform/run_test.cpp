// The event loop on a private X server: start, window, wake-ups from another thread, close, the named
// cursors, and keys typed through the X server.

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/run.hpp"
#include "platform/window.hpp"
#include "support/xvfb.hpp"

// Last: Xlib's macros (None, Bool, True, ...) would otherwise meet the names of the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kemu::platform {
namespace {

// DISPLAY points at the test process's private X server, under Mesa's software renderer.
bool ensure_display() {
    static const bool ready = [] {
        const std::string& display = vandel::testing::private_display();
        if (display.empty()) return false;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
        vandel::testing::keep_gl_driver_loaded();
        return true;
    }();
    return ready;
}

struct Calls {
    std::vector<std::string> order;
    std::atomic<int> woken{0};
    std::vector<WindowGeometry> saved;
    std::string title_seen;
    bool native_window = false;
    std::shared_ptr<Waker> kept_waker;
    std::thread waking;
};

// How the loop is asked to end: the window's close control, or a termination signal.
enum class Ending { CloseControl, Signal };

class LoopHandler final : public AppHandler {
public:
    explicit LoopHandler(Calls& calls, Ending ending = Ending::Signal) : m(calls), m_ending(ending) {}
    void start(std::shared_ptr<Waker> waker) override {
        m.order.push_back("start");
        m.kept_waker = waker;
        // Wakes from another thread, as the network thread does.
        m.waking = std::thread([waker] {
            for (int i = 0; i < 3; ++i) waker->wake();
        });
    }
    void resumed(std::shared_ptr<Window> window) override {
        m.order.push_back("resumed");
        m.native_window = window->native() != nullptr;
        m_window_id = SDL_GetWindowID(window->native());
        const char* title = SDL_GetWindowTitle(window->native());
        m.title_seen = title ? title : "";
    }
    void woken() override { ++m.woken; }
    bool input(const InputEvent&) override { return false; }
    void redraw() override {
        // Once every wake has arrived, ask to end.
        if (m.woken == 3 && !m_quit_sent) {
            m_quit_sent = true;
            SDL_Event quit{};
            if (m_ending == Ending::Signal) {
                quit.type = SDL_QUIT;
            } else {
                quit.type = SDL_WINDOWEVENT;
                quit.window.event = SDL_WINDOWEVENT_CLOSE;
                quit.window.windowID = m_window_id;
            }
            SDL_PushEvent(&quit);
        }
    }
    std::optional<std::chrono::nanoseconds> frame_budget() override { return std::chrono::milliseconds(1); }
    bool close_requested() override {
        m.order.push_back("close_requested");
        return true;
    }
    void terminated() override { m.order.push_back("terminated"); }
    void save_window_geometry(const WindowGeometry& g) override { m.saved.push_back(g); }
    void resized(std::uint32_t, std::uint32_t) override {}
    std::optional<std::string> saved_window_geometry() override { return std::nullopt; }
    bool fullscreen_wanted() override { return false; }

private:
    Calls& m;
    Ending m_ending;
    Uint32 m_window_id = 0;
    bool m_quit_sent = false;
};

// The close control asks the application, which may refuse; a termination signal tells it and ends. Each way
// runs in a process of its own (the loop starts once per process in use).
struct EndingCase {
    Ending ending;
    const char* last_call;
};

class EventLoopEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EventLoopEnding, StartsCreatesTheWindowDeliversWakesAndEnds) {
    ASSERT_TRUE(ensure_display()) << "Xvfb did not start";
    Calls calls;
    const auto result = run(std::make_unique<LoopHandler>(calls, GetParam().ending));
    calls.waking.join();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(calls.order, (std::vector<std::string>{"start", "resumed", GetParam().last_call}));
    EXPECT_TRUE(calls.native_window);
    EXPECT_EQ(calls.title_seen, "Vandel");
    EXPECT_EQ(calls.woken, 3);
    ASSERT_EQ(calls.saved.size(), 1u);
    EXPECT_EQ(calls.saved[0].width, 984u);
    EXPECT_EQ(calls.saved[0].height, 648u);
    EXPECT_FALSE(calls.saved[0].maximized);
    // A wake after the loop has ended is lost, harmlessly.
    calls.kept_waker->wake();
}

INSTANTIATE_TEST_SUITE_P(EventLoop, EventLoopEnding,
                         ::testing::Values(EndingCase{Ending::CloseControl, "close_requested"},
                                           EndingCase{Ending::Signal, "terminated"}),
                         [](const auto& info) {
                             return std::string(info.param.ending == Ending::Signal ? "Signal" : "CloseControl");
                         });

TEST(EventLoop, WithNoSessionBusKnownTheLoopStartsWithoutLaunchingOne) {
    ASSERT_TRUE(ensure_display()) << "Xvfb did not start";
    // No address and an empty runtime directory: asking for a bus would launch one.
    const std::string old_address = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    const std::string old_runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    char runtime[] = "/tmp/no-bus-XXXXXX";
    ASSERT_NE(::mkdtemp(runtime), nullptr);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    Calls calls;
    const auto result = run(std::make_unique<LoopHandler>(calls));
    calls.waking.join();
    ASSERT_TRUE(result) << result.error();
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_STREQ(address, "disabled:");
    old_address.empty() ? ::unsetenv("DBUS_SESSION_BUS_ADDRESS")
                        : ::setenv("DBUS_SESSION_BUS_ADDRESS", old_address.c_str(), 1);
    old_runtime.empty() ? ::unsetenv("XDG_RUNTIME_DIR") : ::setenv("XDG_RUNTIME_DIR", old_runtime.c_str(), 1);
    ::rmdir(runtime);
}

// The parts of a handler that these tests do not look at; `push_quit` ends the loop as a termination signal does.
class BareHandler : public AppHandler {
public:
    void start(std::shared_ptr<Waker>) override {}
    void woken() override {}
    std::optional<std::chrono::nanoseconds> frame_budget() override { return std::chrono::milliseconds(1); }
    bool close_requested() override { return true; }
    void save_window_geometry(const WindowGeometry&) override {}
    void resized(std::uint32_t, std::uint32_t) override {}
    std::optional<std::string> saved_window_geometry() override { return std::nullopt; }
    bool fullscreen_wanted() override { return false; }

protected:
    static void push_quit() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // Ends the loop once; the steps stop meanwhile.
    void finish() {
        if (!std::exchange(m_done, true)) push_quit();
    }
    bool done() const { return m_done; }
    // Only a safety net for a broken display: the tests wait for what they check, not for a time.
    bool overdue() const { return std::chrono::steady_clock::now() > m_deadline; }

private:
    bool m_done = false;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
};

// Shows each named cursor on the real window once it exists, then ends.
class CursorShower final : public BareHandler {
public:
    explicit CursorShower(std::vector<bool>& custom) : m(custom) {}
    void resumed(std::shared_ptr<Window> window) override {
        for (const CursorIcon icon : {CursorIcon::NsResize, CursorIcon::Grabbing, CursorIcon::Default}) {
            window->set_cursor(icon);
            m.push_back(SDL_GetCursor() != SDL_GetDefaultCursor());
        }
        push_quit();
    }
    bool input(const InputEvent&) override { return false; }
    void redraw() override {}

private:
    std::vector<bool>& m;
};

TEST(EventLoop, TheWindowShowsTheSystemCursorOfEachNamedIcon) {
    ASSERT_TRUE(ensure_display()) << "Xvfb did not start";
    std::vector<bool> custom;
    const auto result = run(std::make_unique<CursorShower>(custom));
    ASSERT_TRUE(result) << result.error();
    // The resize and grab cursors are the system's own; "default" is SDL's default pointer again.
    EXPECT_EQ(custom, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(cursor_icon_name(CursorIcon::NsResize), "ns-resize");
    EXPECT_EQ(cursor_icon_name(CursorIcon::Grabbing), "grabbing");
    EXPECT_EQ(cursor_icon_name(CursorIcon::Default), "default");
}

// Types AltGr+Q on a German keyboard layout through the X server itself (XTest), so the key events travel
// the whole way a typist's do: server, SDL, the event loop, the application.
struct Typed {
    std::vector<char32_t> texts;
    std::optional<Modifiers> q_modifiers;
    bool right_alt_is_altgr = false;
};

class AltGrTypist final : public BareHandler {
public:
    explicit AltGrTypist(Typed& typed) : m(typed) {}
    void resumed(std::shared_ptr<Window> window) override { m_window = window->native(); }
    bool input(const InputEvent& event) override {
        if (const auto* text = std::get_if<input::Text>(&event)) m.texts.push_back(text->c);
        if (const auto* key = std::get_if<input::Key>(&event); key && key->code == Key::Q && key->pressed)
            m.q_modifiers = key->modifiers;
        return false;
    }
    void redraw() override {
        if (done()) return;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (m_window == nullptr || SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE) return finish();
        Display* display = info.info.x11.display;
        switch (m_step) {
            case Step::Focus:
                XSetInputFocus(display, info.info.x11.window, RevertToParent, CurrentTime);
                XFlush(display);
                m_step = Step::Type;
                break;
            case Step::Type: {
                // Only once SDL has taken the focus: a focus change re-reads the keyboard and would drop a
                // key pressed before it.
                if (SDL_GetKeyboardFocus() != m_window) break;
                const KeyCode right_alt = 108;  // the physical Right Alt key (evdev)
                const KeyCode q = XKeysymToKeycode(display, XK_q);
                m.right_alt_is_altgr = XkbKeycodeToKeysym(display, right_alt, 0, 0) == XK_ISO_Level3_Shift;
                XTestFakeKeyEvent(display, right_alt, True, CurrentTime);
                XTestFakeKeyEvent(display, q, True, CurrentTime);
                XTestFakeKeyEvent(display, q, False, CurrentTime);
                XTestFakeKeyEvent(display, right_alt, False, CurrentTime);
                XFlush(display);
                m_step = Step::Wait;
                break;
            }
            case Step::Wait:
                if (!m.texts.empty() || overdue()) finish();
                break;
        }
    }

private:
    enum class Step { Focus, Type, Wait };
    Typed& m;
    SDL_Window* m_window = nullptr;
    Step m_step = Step::Focus;
};

// Sets the private display's keyboard layout; false when the layout tool cannot run.
bool set_keyboard_layout(const char* layout) {
    const std::string display = vandel::testing::private_display();
    std::vector<std::string> args = {"setxkbmap", "-display", display, "-layout", layout};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "setxkbmap", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(EventLoop, TextTypedWithAltGrArrivesAsText) {
    ASSERT_TRUE(ensure_display()) << "Xvfb did not start";
    // Xvfb goes back to its default layout whenever its last client leaves: a connection held meanwhile
    // keeps the layout set here until the typing is done.
    const std::unique_ptr<Display, int (*)(Display*)> holder(XOpenDisplay(vandel::testing::private_display().c_str()),
                                                             XCloseDisplay);
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(set_keyboard_layout("de")) << "setxkbmap failed";
    Typed typed;
    const auto result = run(std::make_unique<AltGrTypist>(typed));
    ASSERT_TRUE(result) << result.error();
    EXPECT_TRUE(typed.right_alt_is_altgr);
    // The key arrives as Q, and the character AltGr picked with it as text.
    EXPECT_TRUE(typed.q_modifiers.has_value());
    EXPECT_EQ(typed.texts, std::vector<char32_t>{U'@'});
}

// Clicks through the X server (XTest) with gaps the server itself keeps, while the application takes 600 ms
// over the first click as a slow frame would: the buttons arrive stamped with when they were made, not when
// the loop read them.
struct Handled {
    bool pressed = false;
    std::optional<SteadyTime> at;
    SteadyTime read;
};

class SlowClicker final : public BareHandler {
public:
    explicit SlowClicker(std::vector<Handled>& handled) : m(handled) {}
    void resumed(std::shared_ptr<Window> window) override { m_window = window->native(); }
    bool input(const InputEvent& event) override {
        const auto* button = std::get_if<input::MouseButton>(&event);
        if (button == nullptr || button->button.kind != MouseButton::Kind::Left) return false;
        m.push_back({button->pressed, button->at, std::chrono::steady_clock::now()});
        if (m.size() == 2) std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the slow frame itself
        return false;
    }
    void redraw() override {
        if (done()) return;
        switch (m_step) {
            case Step::Point: {
                // The pointer over the window first: buttons go to the window under it.
                SDL_SysWMinfo info;
                SDL_VERSION(&info.version);
                if (m_window == nullptr || SDL_GetWindowWMInfo(m_window, &info) != SDL_TRUE || !m_display) return finish();
                int x = 0, y = 0;
                ::Window child = 0;
                XTranslateCoordinates(m_display.get(), info.info.x11.window, DefaultRootWindow(m_display.get()), 100, 100,
                                      &x, &y, &child);
                XTestFakeMotionEvent(m_display.get(), -1, x, y, CurrentTime);
                XFlush(m_display.get());
                m_step = Step::Click;
                break;
            }
            case Step::Click: {
                if (SDL_GetMouseFocus() != m_window) break;
                // Three clicks: the second at once after the first, the third 700 ms after the second, as the
                // server counts (its delay holds this connection's later requests back too).
                for (const unsigned long delay : {0ul, 0ul, 700ul}) {
                    XTestFakeButtonEvent(m_display.get(), 1, True, delay);
                    XTestFakeButtonEvent(m_display.get(), 1, False, CurrentTime);
                }
                XFlush(m_display.get());
                m_step = Step::Wait;
                break;
            }
            case Step::Wait:
                if (m.size() >= 6 || overdue()) finish();
                break;
        }
    }

private:
    enum class Step { Point, Click, Wait };
    std::vector<Handled>& m;
    SDL_Window* m_window = nullptr;
    // A connection of its own: the server's delays hold back only the clicks, not the loop's requests.
    std::unique_ptr<Display, int (*)(Display*)> m_display{XOpenDisplay(vandel::testing::private_display().c_str()),
                                                          XCloseDisplay};
    Step m_step = Step::Point;
};

TEST(EventLoop, MouseButtonsCarryWhenTheyWereMadeNotWhenTheLoopReadThem) {
    ASSERT_TRUE(ensure_display()) << "Xvfb did not start";
    // The pointer entering gives the window the focus (no window manager here), and SDL would drop a click
    // that comes within 10 ms of it.
    ::setenv("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1", 1);
    std::vector<Handled> handled;
    const auto result = run(std::make_unique<SlowClicker>(handled));
    ::unsetenv("SDL_MOUSE_FOCUS_CLICKTHROUGH");
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(handled.size(), 6u);
    for (std::size_t i = 0; i < handled.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(handled[i].pressed, i % 2 == 0);
        ASSERT_TRUE(handled[i].at.has_value());
        EXPECT_LE(*handled[i].at, handled[i].read);
        if (i > 0) {
            EXPECT_GE(*handled[i].at, *handled[i - 1].at);
        }
    }
    using std::chrono::milliseconds;
    // Read 600 ms apart, made together: a double click still.
    EXPECT_GE(handled[2].read - handled[1].read, milliseconds(600));
    EXPECT_LT(*handled[2].at - *handled[1].at, milliseconds(400));
    // Made 700 ms apart, however soon the loop read them (less what the guess of the server's clock tightened
    // by in between, a few ms on a busy machine): well past a double click.
    EXPECT_GE(*handled[4].at - *handled[3].at, milliseconds(600));
}

}  // namespace
}  // namespace kemu::platform
