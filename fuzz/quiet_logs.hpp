#pragma once
// Harnesses run a decoder millions of times: its warnings would only slow them down.

#include <spdlog/spdlog.h>

namespace vandel::fuzz {

inline void quiet_logs() {
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
}

}  // namespace vandel::fuzz
