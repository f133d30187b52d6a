#pragma once
// What the top menu's root is built from: a change of any field rebuilds the bar.

#include <cstdint>

namespace vandel::app::hud_frame {

// Absent while the bar is not shown; `count` entries fit (0 to 15).
struct TopMenuKey {
    std::uint8_t count = 0;
    bool show_fps = false;
    bool show_ping = false;
    bool market_open = false;
    bool operator==(const TopMenuKey&) const = default;
};

}  // namespace vandel::app::hud_frame
