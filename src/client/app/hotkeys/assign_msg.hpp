#pragma once
// What the hotkey assignment windows send: a kind and an 8-bit argument. The windows build these
// (hotkey_windows.cpp); the hotkeys feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::hotkeys {

struct AssignMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "assign"};

    enum class Kind : std::uint8_t {
        AssignSayMode, AssignItemMode, ChooseAssignItem, ToggleSendImmediately,
        SetUseMode,          // arg: item use mode 0-3
        AssignBattleAction,  // arg: 0 next target, 1 previous target, 2 stop attack
        ClearAssignTarget, CloseAssign, ConfirmAssign, CloseAddKeyCapture, CloseCellKeyCapture,
    };
    Kind kind = Kind::CloseAssign;
    std::uint8_t arg = 0;
};

}  // namespace vandel::app::hotkeys
