#pragma once
// Names a step of a test program's tear-down that has not returned in time. A tear-down that hangs is cut off
// by ctest's timeout with nothing said; this prints the step and where each thread of the program (and the
// program's X server) is waiting, so the log of such a run says what hung.

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

namespace vandel::testing {

class TeardownWatch {
public:
    TeardownWatch(std::string step, int seconds);
    ~TeardownWatch();
    TeardownWatch(const TeardownWatch&) = delete;
    TeardownWatch& operator=(const TeardownWatch&) = delete;

    // The next step, watched with the same allowance from now.
    void step(std::string name);

private:
    void watch();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_step;
    unsigned m_generation = 0;
    bool m_done = false;
    int m_seconds;
    std::thread m_thread;
};

// Writes to standard error each thread of process `pid` with its name, the kernel function it sleeps in and
// its system call (the first field of /proc/.../syscall).
void print_threads(pid_t pid);

}  // namespace vandel::testing
