#pragma once
// The fixed Ctrl shortcuts: their ids (stored in the settings file through their names), their labels and
// the lookup from a pressed combination to the shortcut it fires.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "client/hotkey_model/key_combo.hpp"
#include "platform/keys.hpp"

namespace vandel::input_model::shortcuts {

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

// The player's combinations, replacing the defaults. An entry may hold the unset combination (Ctrl byte 2):
// its shortcut then fires on no key.
using Overrides = std::map<CtrlShortcut, hotkey_model::KeyCombo>;

// What the Options window and the conflict messages call a shortcut ("Log out", "Battle list", ...).
std::string_view shortcut_label(CtrlShortcut shortcut);
// The group a shortcut is listed under among the reserved keys (0 is the walking keys').
std::uint8_t shortcut_category(CtrlShortcut shortcut);

// The shortcut a key press fires: an override with exactly that combination first, then, with Ctrl held,
// a default combination whose shortcut has no override.
std::optional<CtrlShortcut> shortcut_for(const Overrides& overrides, kemu::platform::Key key,
                                         kemu::platform::Modifiers modifiers);

}  // namespace vandel::input_model::shortcuts
