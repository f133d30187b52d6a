/*
 * Gives a test process one shared private display and hidden windows on it. The first
 * ensure_display call sets the environment, starts the server and then SDL, and its outcome is
 * kept for later calls. Each GlWindow goes through that call first, and the registered environment
 * shuts SDL and the server down after the last test.
 */
#include "graphics/support/gl_window.hpp"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/teardown_watch.hpp"
#include "support/xvfb.hpp"

namespace kemu::graphics::testing {

namespace {

// Ends the GL side once the tests are done: SDL's display closed (and with it the driver's screen and its
// threads), then the server stopped.
class DisplayEnvironment final : public ::testing::Environment {
public:
    void TearDown() override {
        vandel::testing::TeardownWatch watch("SDL_Quit", 30);
        SDL_Quit();
        watch.step("stopping Xvfb");
        vandel::testing::stop_private_display();
    }
};

}  // namespace

bool ensure_display(std::string* why) {
    static bool ready = false;
    static std::string reason;
    static bool tried = false;
    // Tried once only: a failure is not repeated, and later callers get the same stored reason.
    if (!tried) {
        tried = true;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const std::string& display = vandel::testing::private_display(&reason);
        ready = !display.empty();
        // GoogleTest owns the registered environment and deletes it. Registering before SDL_Init
        // means a started server is stopped even if SDL then fails.
        if (ready) {
            setenv("DISPLAY", display.c_str(), 1);
            ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
        }
        vandel::testing::keep_gl_driver_loaded();
        if (ready) {
            SDL_SetHint("SDL_VIDEO_X11_FORCE_EGL", "1");
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                ready = false;
                reason = SDL_GetError();
            }
        }
    }
    if (why) *why = reason;
    return ready;
}

GlWindow::GlWindow(int width, int height, platform::WindowEncoding encoding) {
    // Without a display the handle stays null, which the bool conversion reports.
    if (!ensure_display()) return;
    m_window = platform::create_gl_window("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_HIDDEN, encoding);
}

GlWindow::~GlWindow() {
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
}

}  // namespace kemu::graphics::testing
