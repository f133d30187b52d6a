#pragma once
// What the quit dialog sends: the action of the button pressed (quit_confirm_root.cpp; Escape is Cancel, or OK
// for an information text). The quit feature applies it, which it tells the host of features.

#include "client/app/session/quit_dialog.hpp"
#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::quit {

struct QuitConfirmMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "quit"};

    session::QuitAction action = session::QuitAction::Cancel;
};

}  // namespace vandel::app::quit
