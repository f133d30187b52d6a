/*
 * Turns an upscaling mode into its name; values outside the enum read as "Off".
 */
#include "graphics/hd/hd_mode.hpp"

namespace kemu::graphics::hd {

std::string_view to_string(HdMode mode) {
    switch (mode) {
        case HdMode::Off: return "Off";
        case HdMode::Xbr: return "Xbr";
        case HdMode::Omni: return "Omni";
    }
    return "Off";
}

}  // namespace kemu::graphics::hd
