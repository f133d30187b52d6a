#pragma once
// The top menu's toggles: what each of its entries, and the Ctrl shortcuts that work the same toggles, shows or
// hides. The modal test names a window by its toggle too, to leave out the window whose own toggle asks
// (`Core::modal_open_except`). The numbers are the toggles' ids.

#include <cstdint>

namespace vandel::app {

enum class ToggleId : std::uint32_t {
    // Panels: each flips a visibility flag of the live settings.
    Skills = 0,
    Battle = 1,
    Party = 2,
    Vip = 3,
    Equipment = 4,
    Loot = 5,
    Vitals = 6,
    MapView = 7,
    BestiaryTracker = 8,
    ActionBars = 9,
    Chat = 10,
    // Windows: each opens its window or closes it.
    MagicalArchive = 11,  // the cyclopedia on its spell archive
    QuestLog = 12,
    FullMap = 13,  // no menu entry: its Ctrl shortcut alone
    Market = 14,   // leaves the market the server opened
    Cyclopedia = 15,
};

}  // namespace vandel::app
