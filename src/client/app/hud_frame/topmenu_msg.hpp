#pragma once
// What the top menu sends: a toggle; its options button sends the options window's ToggleOptions
// (app/options/options_msg.hpp). The menu builds these (topmenu_root.cpp); the HUD frame applies the toggles,
// which it tells the host of features.

#include <cstdint>

#include "client/app/toggle_id.hpp"
#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::hud_frame {

struct TopMenuToggle {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Hud, "top_menu"};

    ToggleId id = ToggleId::Skills;
};

}  // namespace vandel::app::hud_frame
