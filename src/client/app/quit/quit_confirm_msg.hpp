#pragma once
// What the quit dialog sends: the action of the button pressed (quit_confirm_root.cpp; Escape is Cancel, or OK
// for an information text). The quit dialog's feature applies it (app/session), which it tells the host of
// features.

#include <cstdint>

#include "client/ui_host/ui_msg.hpp"

namespace vandel::windows::quit_confirm {

// The action of one of the quit dialog's buttons.
enum class QuitAction : std::uint8_t { ForceExit = 0, LogOut = 1, Cancel = 2, ForceLogout = 3, InfoOk = 4 };

struct QuitConfirmMsg {
    static constexpr ui_host::MsgKind ui_message{ui_host::Group::Session, "quit"};

    QuitAction action = QuitAction::Cancel;
};

}  // namespace vandel::windows::quit_confirm
