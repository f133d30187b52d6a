#pragma once
// What the server's modal dialog sends: a click on a choice row or a button. The dialog builds these
// (modal_dialog_root.cpp); its feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::dialogs::modal_dialog {

struct ModalDialogMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "modal_dialog"};

    enum class Kind : std::uint8_t { ClickChoice, Button };
    Kind kind = Kind::ClickChoice;
    std::uint64_t row = 0;
    std::uint8_t button = 0;
};

}  // namespace vandel::app::dialogs::modal_dialog
