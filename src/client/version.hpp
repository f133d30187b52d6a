#pragma once

#include <string_view>

namespace vandel {

// The client's version, logged at start and sent nowhere else.
inline constexpr std::string_view kClientVersion = "0.12.5";

}  // namespace vandel
