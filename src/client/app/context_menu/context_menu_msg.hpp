#pragma once
// What a context menu's entry sends: the menu's own action code and the entry's text. The menu builds these
// (menu_window.cpp); the context menu feature applies them, which it tells the host of features.

#include <cstdint>
#include <string>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::context_menu {

struct ContextMenuMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "context_menu"};

    std::uint64_t action = 0;
    std::string text;
};

}  // namespace vandel::app::context_menu
