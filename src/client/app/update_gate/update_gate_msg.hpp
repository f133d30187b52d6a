#pragma once
// What the update gate's window sends: its update button and the download link it offers when no launcher
// could be started (update_window.cpp). The update gate's feature applies them, which it tells the host of
// features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::update_gate {

struct UpdateGateMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "update_gate"};

    enum class Kind : std::uint8_t { UpdateClient, OpenDownloadPage };
    Kind kind = Kind::UpdateClient;
};

}  // namespace vandel::app::update_gate
