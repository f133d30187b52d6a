#pragma once
// What the map-mark dialog sends: a kind and an icon. The dialog builds these (map_mark_app.cpp); its feature
// applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::dialogs::map_mark {

struct MapMarkMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "map_mark"};

    enum class Kind : std::uint8_t { SetIcon, Commit, Close, Noop };
    Kind kind = Kind::Noop;
    std::uint8_t icon = 0;
};

}  // namespace vandel::app::dialogs::map_mark
