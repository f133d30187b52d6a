#pragma once
// The fixed Ctrl shortcuts. Their ids are stored in the settings file through their names.

#include <cstdint>

namespace vandel::input::shortcuts {

enum class CtrlShortcut : std::uint8_t {
    Logout = 0,
    CharacterList = 1,
    FightMode = 2,
    ChaseMode = 3,
    BugReport = 4,
    BattleList = 5,
    VipList = 6,
    Displays = 7,
    Minimap = 8,
    FullMap = 9,
    TopMenu = 10,
    Fullscreen = 11,
    ClearTexts = 12,
    ZoomIn = 13,
    ZoomOut = 14,
    ChannelList = 15,
    HelpChannel = 16,
};

inline constexpr int kCtrlShortcutCount = 17;

}  // namespace vandel::input::shortcuts
