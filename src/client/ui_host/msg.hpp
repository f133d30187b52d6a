#pragma once
// What widgets send to the application: one value of `UiMsg` per click, edit or key they act on. Widgets never
// change the application; ClientApp::apply_ui_message applies these one at a time, in the order produced.
//
// No group is left: the windows, dialogs, HUD parts, side panels and the cyclopedia declare their messages
// beside their widgets (app/login/login_msg.hpp, windows/shop/shop_msg.hpp, hud/dock_panel/panel_msg.hpp,
// windows/cyclopedia/cyclopedia_msg.hpp, ...), each a message of its own to the carrier (ui_msg.hpp).

#include <cstdint>
#include <string>
#include <variant>

#include "client/ui_host/ui_msg.hpp"

namespace vandel::ui_host {

// ---- The message: any of the groups above, or a message a window declares beside its widgets (ui_msg.hpp)

// "Session", "Hud", "Panel", "Window", "Dialog", "Cyclopedia".
inline const char* group_name(const UiMsg& msg) { return group_name(msg.group()); }

}  // namespace vandel::ui_host
