#pragma once
// What the channel picker and the Ignore List send: a kind and the few values its kinds carry. The windows build
// these (chat_windows.cpp); the chat feature applies them, which it tells the host of features.

#include <cstdint>
#include <string>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::chat {

struct ChannelPickerMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "channel_picker"};

    enum class Kind : std::uint8_t { ClickRow, Commit, Close, Noop, EditName };
    Kind kind = Kind::Noop;
    std::uint16_t row = 0;
    std::string name;  // EditName: the name field's new text
};

struct IgnoreListMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "ignore_list"};

    enum class Kind : std::uint8_t { ToggleOption, SelectRow, FocusName, Add, Remove, SaveClose, Close };
    Kind kind = Kind::Close;
    std::uint8_t arg = 0;  // the option index, or the list: 0 ignore list, 1 white list
    std::uint64_t row = 0;
};

}  // namespace vandel::app::chat
