#pragma once
// What the move dialog sends: a kind and an amount. The dialog builds these (move_dialog_app.cpp); its feature
// applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::dialogs::move_dialog {

struct MoveDialogMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "move_dialog"};

    enum class Kind : std::uint8_t { SetAmount, Confirm, Close, Noop };
    Kind kind = Kind::Noop;
    std::int32_t amount = 0;
};

}  // namespace vandel::app::dialogs::move_dialog
