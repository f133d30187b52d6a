#pragma once
// What a container window sends: its frame's collapse and close, the parent button and the pager's arrows, each
// with the container's id. The windows build these (container_roots.cpp); the containers feature applies them,
// which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::containers {

struct ContainerMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "container"};

    enum class Kind : std::uint8_t { ToggleCollapsed, Close, Up, Page };
    Kind kind = Kind::Close;
    std::uint8_t id = 0;
    bool backwards = false;  // Page: one page back rather than on
};

}  // namespace vandel::app::containers
