#pragma once
// What the character list's window sends: a row's click, the wheel over the rows, its buttons and its close
// (charlist_window.cpp). The character list's feature applies them, which it tells the host of features.

#include <cstdint>
#include <variant>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::charlist {

struct CharListMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "char_list"};

    struct ClickCharacter { std::uint64_t index = 0; };  // a row past the list changes nothing
    struct PlaySelected {};
    struct LogOut {};
    // Leaving the list: the window's close button, or Escape while it stands over the game.
    struct Escape {};
    struct Scroll { std::int32_t delta = 0; };  // rows
    // The Visit Website button.
    struct OpenSite {};
    std::variant<ClickCharacter, PlaySelected, LogOut, Escape, Scroll, OpenSite> value;
};

}  // namespace vandel::app::charlist
