#pragma once

#include <string>
#include <string_view>

#include "base/text.hpp"

namespace vandel {

// The client's version, logged at start and sent nowhere else.
inline constexpr std::string_view kClientVersion = "0.12.5";

// The build version as the login screen and the update gate show and compare it: "v" and the trimmed version,
// "v0.12.5" when the build names none.
inline std::string build_version() {
    const std::string_view built = kemu::base::trim(kClientVersion);
    if (built.empty()) return "v0.12.5";
    // Built in place: "v" + std::string trips GCC 12's false -Wrestrict warning at -O3.
    std::string version(1, 'v');
    version.append(built);
    return version;
}

}  // namespace vandel
