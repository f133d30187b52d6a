#pragma once
// The map's pixel-art upscaling filter as chosen in the settings.

#include <cstdint>
#include <string_view>

namespace kemu::graphics::hd {

// The map's pixel-art upscaling filter.
enum class HdMode : std::uint8_t {
    Off = 0,
    Xbr = 1,
    Omni = 2,
};

std::string_view to_string(HdMode mode);

}  // namespace kemu::graphics::hd
