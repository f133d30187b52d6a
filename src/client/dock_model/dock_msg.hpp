#pragma once
// What the dock sends: a side column's switch and a fixed panel's drag and drop. The dock's roots build these
// (dock_root.cpp); the dock feature applies them (app/dock), which it tells the host of features.

#include <cstdint>
#include <variant>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::dock_model {

struct DockMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Hud, "dock"};

    struct ToggleSideColumn { std::uint8_t side = 0; };  // 0 right, 1 left
    struct BeginPanelDrag { std::uint64_t panel = 0; };  // a fixed panel's kind number
    struct EndPanelDrag {};
    struct DropPanel {};
    std::variant<ToggleSideColumn, BeginPanelDrag, EndPanelDrag, DropPanel> value;
};

}  // namespace vandel::dock_model
