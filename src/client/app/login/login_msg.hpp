#pragma once
// What the login screens' windows send: the login form's fields, boxes, links and buttons, the connect and
// rejection windows, the waiting list and the missing files' window (login_window.cpp, login_windows.cpp,
// asset_window.cpp); the login feature applies them. The reconnect banner's Cancel gives up the session's
// reconnect, which the session applies (app/session). Both tell the host of features.

#include <cstdint>
#include <variant>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::login {

struct LoginMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "login"};

    // 0 account, 1 password, 2 two-factor code, 3 server address; any other field changes nothing.
    struct FocusField { std::uint8_t field = 0; };
    struct Submit {};
    struct ToggleRemember { std::uint8_t which = 0; };  // 0 remember account, otherwise remember password
    struct OpenSite {};
    struct OpenSitePage { const char* path = ""; };     // a fixed page path such as "/sign_up"
    struct DismissNotice {};
    struct CancelConnect {};
    struct LeaveWaitingList {};
    struct DismissAssetError {};
    std::variant<FocusField, Submit, ToggleRemember, OpenSite, OpenSitePage, DismissNotice, CancelConnect,
                 LeaveWaitingList, DismissAssetError>
        value;
};

// The reconnect banner's Cancel.
struct CancelReconnect {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "reconnect_cancel"};
};

}  // namespace vandel::app::login
