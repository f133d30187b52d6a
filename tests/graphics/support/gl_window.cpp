#include "graphics/support/gl_window.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>


namespace kemu::graphics::testing {

namespace {

pid_t g_xvfb = -1;

void stop_xvfb() {
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = -1;
    }
}

// Ends the GL side once the tests are done: SDL's display closed (and with it the driver's screen and its
// threads), then the server stopped.
class DisplayEnvironment final : public ::testing::Environment {
public:
    void TearDown() override {
        SDL_Quit();
        stop_xvfb();
    }
};

bool start_xvfb(std::string* why) {
    int fds[2];
    if (pipe(fds) != 0) {
        if (why) *why = "pipe failed";
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        if (why) *why = "fork failed";
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (why) *why = "Xvfb reported no display";
        return false;
    }
    g_xvfb = pid;
    std::atexit(stop_xvfb);  // also when a test ends the program early
    ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);
    const std::string display = ":" + number;
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

}  // namespace

bool ensure_display(std::string* why) {
    static bool ready = false;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ready = start_xvfb(&reason);
        // Keep the GL driver's libraries loaded to the end. SDL unloads its GL library when the last GL window
        // goes; a driver unloaded before exit leaves thread-local storage behind that the leak checker trips
        // over, and leaks without a module name that the suppressions cannot match.
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libEGL.so.1",
                                    "libGLESv2.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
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

GlWindow::GlWindow(int width, int height) {
    if (!ensure_display()) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    m_window = SDL_CreateWindow("test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

GlWindow::~GlWindow() {
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
}

}  // namespace kemu::graphics::testing
