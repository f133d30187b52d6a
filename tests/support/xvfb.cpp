#include "support/xvfb.hpp"

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vandel::testing {
namespace {

pid_t g_server = -1;

// Whether `pid` ended (and was reaped) within `limit`.
bool reaped_within(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

struct Started {
    std::string name;
    std::string why;
};

Started start() {
    int fds[2];
    if (pipe(fds) != 0) return {{}, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {{}, "fork failed"};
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
        return {{}, "Xvfb reported no display"};
    }
    g_server = pid;
    std::atexit(stop_private_display);  // also when a test ends the program early
    return {":" + number, {}};
}

}  // namespace

const std::string& private_display(std::string* why) {
    static const Started started = start();
    if (why) *why = started.why;
    return started.name;
}

pid_t private_display_pid() { return g_server; }

void stop_private_display() {
    if (g_server <= 0) return;
    // The server leaves within milliseconds of SIGTERM; one that does not is killed rather than waited for
    // without end, since it holds the test's output (its standard error is the test's) open.
    kill(g_server, SIGTERM);
    if (!reaped_within(g_server, std::chrono::seconds(10))) {
        std::fprintf(stderr, "Xvfb (pid %d) did not stop within 10 s of SIGTERM; killing it\n", g_server);
        kill(g_server, SIGKILL);
        waitpid(g_server, nullptr, 0);
    }
    g_server = -1;
}

void keep_gl_driver_loaded() {
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libEGL.so.1",
                                "libGLESv2.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"}) {
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}

}  // namespace vandel::testing
