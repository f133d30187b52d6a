#pragma once
// What the undo banner sends. The banner builds these (undo_app.cpp); its feature applies them, which it tells
// the host of features.

#include <cstdint>

#include "client/ui_host/ui_msg.hpp"

namespace vandel::app::dialogs::undo {

struct UndoMsg {
    static constexpr vandel::ui_host::MsgKind ui_message{vandel::ui_host::Group::Dialog, "undo"};

    enum class Kind : std::uint8_t { Undo, Dismiss };
    Kind kind = Kind::Dismiss;
};

}  // namespace vandel::app::dialogs::undo
