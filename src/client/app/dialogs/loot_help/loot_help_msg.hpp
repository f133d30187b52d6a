#pragma once
// What the loot help sends: the loot panel's help button toggles the window, its close and OK buttons close it.
// The panel and the window build these (panels/loot_app.cpp, loot_help_app.cpp); the loot help feature applies
// them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::dialogs::loot_help {

struct LootHelpMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Panel, "loot_help"};

    enum class Kind : std::uint8_t { Toggle, Close };
    Kind kind = Kind::Close;
};

}  // namespace vandel::app::dialogs::loot_help
