/*
 * Runs a watcher thread beside a tear-down and reports a step that outlasts its allowance. The
 * mutex guards the step name, the generation and the done flag; step() and the destructor change
 * them and wake the watcher, which the destructor then joins.
 */
#include "support/teardown_watch.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/xvfb.hpp"

namespace vandel::testing {
namespace {

// Empty when the file cannot be opened or read, so a thread that has just ended still gets a line.
std::string first_word(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word;
}

}  // namespace

void print_threads(pid_t pid) {
    std::error_code e;
    const auto tasks = std::filesystem::path("/proc") / std::to_string(pid) / "task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, e)) {
        const auto& dir = task.path();
        std::fprintf(stderr, "  pid %d thread %s (%s): waits in %s, system call %s\n", pid,
                     dir.filename().c_str(), first_word(dir / "comm").c_str(), first_word(dir / "wchan").c_str(),
                     first_word(dir / "syscall").c_str());
    }
}

TeardownWatch::TeardownWatch(std::string step, int seconds) : m_step(std::move(step)), m_seconds(seconds) {
    m_thread = std::thread([this] { watch(); });
}

TeardownWatch::~TeardownWatch() {
    {
        // Set under the lock, so the change cannot slip in between the watcher's test and its
        // sleep and lose the wake-up.
        std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void TeardownWatch::step(std::string name) {
    {
        std::lock_guard lock(m_mutex);
        m_step = std::move(name);
        ++m_generation;
    }
    m_changed.notify_all();
}

void TeardownWatch::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_done) {
        // A number rather than the name, so a step that repeats the last name still counts as new.
        const unsigned generation = m_generation;
        const bool moved_on = m_changed.wait_for(lock, std::chrono::seconds(m_seconds),
                                                 [&] { return m_done || m_generation != generation; });
        if (moved_on) continue;
        std::fprintf(stderr, "tear-down: \"%s\" has not returned after %d s\n", m_step.c_str(), m_seconds);
        print_threads(getpid());
        if (const pid_t server = private_display_pid(); server > 0) print_threads(server);
        std::fflush(stderr);
        // Waits without a limit, so a stuck step is reported once.
        m_changed.wait(lock, [&] { return m_done || m_generation != generation; });
    }
}

}  // namespace vandel::testing
