#include "support/xvfb.hpp"

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vandel::testing {
namespace {

pid_t g_server = -1;

// Xvfb compiles its keyboard map in an xkbcomp child, at start and whenever its last client leaves, and waits
// for it; a busy machine has been seen to keep a server in that wait. Such a server is given a bounded time and
// then killed with its process group, so that neither it nor its child holds the test (or the pipe ctest reads
// the test's output from) open.
constexpr std::chrono::seconds report_limit{60};
constexpr std::chrono::seconds stop_limit{10};

// Whether `pid` ended (and was reaped) within `limit`.
bool reaped_within(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void kill_server_group(pid_t pid) {
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// The line the server writes on `fd` once it listens, or empty when it ends or stays silent past `limit`.
std::string read_display_number(int fd, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string number;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd ready{fd, POLLIN, 0};
        const int n = poll(&ready, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        char c = 0;
        if (read(fd, &c, 1) != 1) return {};
        if (c == '\n') return number;
        number.push_back(c);
    }
}

struct Started {
    std::string name;
    std::string why;
};

Started start_once() {
    int fds[2];
    if (pipe(fds) != 0) return {{}, "pipe failed"};
    const std::string fd = std::to_string(fds[1]);  // before fork: the child of a threaded program must not allocate
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {{}, "fork failed"};
    }
    if (pid == 0) {
        setpgid(0, 0);  // its own group, so that a forced stop also ends its xkbcomp
        // A test program that crashes or is killed takes its server with it, rather than leaving it holding
        // the output pipe until ctest's time-out.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(127);
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);  // also here: whichever of the two runs first
    close(fds[1]);
    const std::string number = read_display_number(fds[0], report_limit);
    close(fds[0]);
    if (number.empty()) {
        kill_server_group(pid);
        return {{}, "Xvfb reported no display within " + std::to_string(report_limit.count()) + " s"};
    }
    g_server = pid;
    std::atexit(stop_private_display);  // also when a test ends the program early
    return {":" + number, {}};
}

// A server that never reported its display is tried once more before the tests give up on a display.
Started start() {
    Started started = start_once();
    if (started.name.empty()) {
        std::fprintf(stderr, "%s; starting another\n", started.why.c_str());
        started = start_once();
    }
    return started;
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
    kill(g_server, SIGTERM);
    if (!reaped_within(g_server, stop_limit)) {
        std::fprintf(stderr, "Xvfb (pid %d) did not stop within %lld s of SIGTERM; killing it\n", g_server,
                     static_cast<long long>(stop_limit.count()));
        kill_server_group(g_server);
    }
    g_server = -1;
}

void keep_gl_driver_loaded() {
    for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0", "libEGL.so.1",
                                "libGLESv2.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so", "libvulkan.so.1",
                                "libvulkan_lvp.so", "libVkLayer_khronos_validation.so"}) {
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
}

}  // namespace vandel::testing
