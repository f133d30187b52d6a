#pragma once
// What the full map's toolbar sends: a kind, floor steps and the zoom's direction. The toolbar builds these
// (fullmap_root.cpp); the minimap feature applies them (app/minimap), which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::minimap {

struct FullMapMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "full_map"};

    enum class Kind : std::uint8_t { Floor, Zoom, Recentre, Close };
    Kind kind = Kind::Close;
    std::int32_t floors = 0;
    bool zoom_in = false;
};

}  // namespace vandel::app::minimap
