#pragma once
// What the death dialog sends: its OK and its Log Out (death.cpp; Escape is Log Out). The death dialog's
// feature applies them (app/session), which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::death {

struct DeathMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Session, "death"};

    enum class Kind : std::uint8_t { Ok, LogOut };
    Kind kind = Kind::Ok;
};

}  // namespace vandel::app::death
