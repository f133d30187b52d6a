#pragma once
// What the VIP add and edit dialogs send: a kind, and the edit dialog's marker. The dialogs build these
// (vip_dialogs_app.cpp); the VIP feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::vip {

struct VipAddMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "vip_add"};

    enum class Kind : std::uint8_t { Commit, Cancel, Noop };
    Kind kind = Kind::Noop;
};

struct VipEditMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "vip_edit"};

    enum class Kind : std::uint8_t { SetMarker, Commit, Close, Noop };
    Kind kind = Kind::Noop;
    std::uint8_t icon = 0;
};

}  // namespace vandel::app::vip
