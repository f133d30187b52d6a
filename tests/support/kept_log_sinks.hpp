#pragma once
// Log sinks that every log capture of a test keeps beside its own: a check that reads the whole run's lines (the
// roots the program opened, looked at when each test ends) must not go blind while a test captures the log.
// Registered and read on the test's own thread.

#include <spdlog/sinks/sink.h>

#include <vector>

namespace vandel::testing {

inline std::vector<spdlog::sink_ptr>& kept_log_sinks() {
    static std::vector<spdlog::sink_ptr> sinks;
    return sinks;
}

}  // namespace vandel::testing
