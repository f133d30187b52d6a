#pragma once
// What the undo banner sends. The banner builds these (undo_app.cpp); its feature applies them, which it tells
// the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::dialogs::undo {

struct UndoMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "undo"};

    enum class Kind : std::uint8_t { Undo, Dismiss };
    Kind kind = Kind::Dismiss;
};

}  // namespace vandel::app::dialogs::undo
