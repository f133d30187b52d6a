#pragma once
// What the top menu sends: a toggle; its options button sends the options window's ToggleOptions
// (app/options/options_msg.hpp). The menu builds these (topmenu_root.cpp); the HUD frame applies the toggles,
// which it tells the host of features.

#include <cstdint>

#include "client/app/toggle_id.hpp"
#include "client/ui_host/ui_msg.hpp"

namespace vandel::app::hud_frame {

struct TopMenuToggle {
    static constexpr vandel::ui_host::MsgKind ui_message{vandel::ui_host::Group::Hud, "top_menu"};

    ToggleId id = ToggleId::Skills;
};

}  // namespace vandel::app::hud_frame
