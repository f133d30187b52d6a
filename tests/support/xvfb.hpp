#pragma once
// A private X server for tests that need a display: one Xvfb per test process, on a display number the
// server picks itself (-displayfd), so tests run side by side never collide. It is stopped at exit.

#include <string>

#include <sys/types.h>

namespace vandel::testing {

// Starts the server on first use and returns its display name (":N"), or an empty name with the reason in
// `why` when none could be started.
const std::string& private_display(std::string* why = nullptr);

// The running server's process id, or -1.
pid_t private_display_pid();

// Stops the server now (idempotent); tests that own teardown order call it after closing their clients.
void stop_private_display();

// Keeps Mesa's GL libraries loaded to the end of the process. SDL unloads its GL library with the last GL
// window; a driver unloaded before exit leaves thread-local storage the leak checker trips over, and leaks
// without a module name that the suppressions cannot match.
void keep_gl_driver_loaded();

}  // namespace vandel::testing
