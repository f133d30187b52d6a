#pragma once
// What the side panels send that the panels feature applies: a panel frame's collapse, close and wheel (the fixed
// panels' and the trackers'), the skill rows, the equipment panel's combat, Stop, Outfit and Store buttons, and
// the bestiary tracker's way to the bestiary. The frames and bodies build these (dock_panel.cpp, app/panels,
// the trackers of app/hud_frame, app/dock); the panels feature applies them, which it tells the host
// of features. The battle list, the Map View, the VIP list, the loot help and the container windows declare
// their own.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::chrome::dock_panel {

struct PanelMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "panel"};

    enum class Kind : std::uint8_t {
        TogglePanelCollapsed,  // value: panel kind
        ClosePanel,            // value: panel kind
        ToggleSkillRow,        // value: the skill row id's two bytes
        ScrollSkills,          // delta: wheel notches
        PressCombatButton,     // value: combat button
        StopActions, RequestOutfit, ToggleStore, OpenStoreInbox,
        ScrollPanel,           // value: panel kind; delta: wheel notches
        OpenBestiaryFromTracker,
    };
    Kind kind = Kind::StopActions;
    std::uint64_t value = 0;
    float delta = 0;
};

}  // namespace vandel::chrome::dock_panel
