#pragma once
// What a text window sends: a kind and the window it comes from. The windows build these (text_windows_app.cpp);
// their feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::dialogs::text_windows {

struct TextWindowMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "text_window"};

    enum class Kind : std::uint8_t { Focus, Send, Close };
    Kind kind = Kind::Close;
    std::uint64_t window = 0;
};

}  // namespace vandel::app::dialogs::text_windows
