#pragma once
// What the Map View panel sends: floor steps, the zoom's direction, the view's reset and the full map's toggle.
// The panel builds these (mapview_root.cpp), and so does the wheel over its well (app/minimap); the minimap
// feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::minimap {

struct MapViewMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "map_view"};

    enum class Kind : std::uint8_t { Floor, Zoom, Reset, ToggleFullMap };
    Kind kind = Kind::Reset;
    std::int32_t floors = 0;  // Floor: up is negative
    bool zoom_in = false;
};

}  // namespace vandel::app::minimap
