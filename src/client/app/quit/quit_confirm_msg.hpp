#pragma once
// What the quit dialog sends: the action of the button pressed (quit_confirm_root.cpp; Escape is Cancel, or OK
// for an information text). The quit feature applies it, which it tells the host of features.

#include "client/app/session/quit_dialog.hpp"
#include "client/ui_host/ui_msg.hpp"

namespace vandel::windows::quit_confirm {

struct QuitConfirmMsg {
    static constexpr ui_host::MsgKind ui_message{ui_host::Group::Session, "quit"};

    QuitAction action = QuitAction::Cancel;
};

}  // namespace vandel::windows::quit_confirm
