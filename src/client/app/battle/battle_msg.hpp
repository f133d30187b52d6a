#pragma once
// What the battle list sends: a filter's toggle (the strip's own toggle past the filters shows or hides the
// strip), the sort order's direction and the sort menu's button. The panel builds these (battle_root.cpp,
// app/battle); the battle feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::battle {

struct BattleMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "battle"};

    enum class Kind : std::uint8_t { ToggleFilter, ToggleSortDirection, OpenSortMenu };
    Kind kind = Kind::OpenSortMenu;
    std::uint64_t filter = 0;  // ToggleFilter: an index of FILTERS, or past them for the strip
};

}  // namespace vandel::app::battle
