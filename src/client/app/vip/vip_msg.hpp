#pragma once
// What the VIP list sends of its own: its add button, in the title and in the empty list. The panel builds it
// (vip_root.cpp, app/vip); the VIP feature applies it by opening the add dialog, which it tells the host of
// features.

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::vip {

struct OpenVipAdd {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "vip_open_add"};
};

}  // namespace vandel::app::vip
