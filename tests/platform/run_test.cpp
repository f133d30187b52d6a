// The event loop on a private X server: start, window, wake-ups from another thread, close.

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/run.hpp"
#include "platform/window.hpp"
#include "support/xvfb.hpp"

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

class LoopHandler final : public AppHandler {
public:
    explicit LoopHandler(Calls& calls) : m(calls) {}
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
        const char* title = SDL_GetWindowTitle(window->native());
        m.title_seen = title ? title : "";
    }
    void woken() override { ++m.woken; }
    bool input(const InputEvent&) override { return false; }
    void redraw() override {
        // Once every wake has arrived, ask to end as a termination signal would.
        if (m.woken == 3 && !m_quit_sent) {
            m_quit_sent = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
    std::optional<std::chrono::nanoseconds> frame_budget() override { return std::chrono::milliseconds(1); }
    bool close_requested() override {
        m.order.push_back("close_requested");
        return true;
    }
    void save_window_geometry(const WindowGeometry& g) override { m.saved.push_back(g); }
    void resized(std::uint32_t, std::uint32_t) override {}
    std::optional<std::string> saved_window_geometry() override { return std::nullopt; }
    bool fullscreen_wanted() override { return false; }

private:
    Calls& m;
    bool m_quit_sent = false;
};

TEST(EventLoop, StartsCreatesTheWindowDeliversWakesAndEndsOnAClose) {
    ASSERT_TRUE(ensure_display()) << "Xvfb did not start";
    Calls calls;
    const auto result = run(std::make_unique<LoopHandler>(calls));
    calls.waking.join();
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(calls.order, (std::vector<std::string>{"start", "resumed", "close_requested"}));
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

}  // namespace
}  // namespace kemu::platform
