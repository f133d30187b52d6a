#pragma once
// What the top menu sends: a toggle's id, and its options button. The menu builds these (topmenu_root.cpp); the
// HUD frame applies the toggles and the options window the button (app/hud_frame, app/options), which they tell
// the host of features.

#include <cstdint>

#include "client/ui_host/ui_msg.hpp"

namespace vandel::hud::topmenu {

struct TopMenuToggle {
    static constexpr ui_host::MsgKind ui_message{ui_host::Group::Hud, "top_menu"};

    std::uint32_t id = 0;
};

struct ToggleOptions {
    static constexpr ui_host::MsgKind ui_message{ui_host::Group::Hud, "options_toggle"};
};

}  // namespace vandel::hud::topmenu
