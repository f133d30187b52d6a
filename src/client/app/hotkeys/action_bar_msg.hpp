#pragma once
// What the action bars send: a cell's click, menu or drop (bar 0-8, slot 0-11, checked by the handler), a drop
// off the bars, a cell of the locked bars that the player tried to drag away, and the lock. The bars build these
// (bars_root.cpp); the hotkeys feature applies them (app/hotkeys), which it tells the host of features.

#include <cstdint>
#include <variant>

#include "client/ui_bridge/ui_msg.hpp"
#include "ui/dnd.hpp"

namespace vandel::app::hotkeys {

struct ActionBarMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Hud, "action_bar"};

    struct FireSlot { std::uint64_t bar = 0, slot = 0; };
    struct SlotMenu { std::uint64_t bar = 0, slot = 0; };
    struct DropOnCell { kemu::ui::dnd::Payload what; std::uint64_t bar = 0, slot = 0; };
    struct DropOffBars { kemu::ui::dnd::Payload what; };
    // The locked bars start no drag of a cell: the player is told why nothing moves.
    struct LockedCellDragged {};
    struct ToggleBarLock {};
    std::variant<FireSlot, SlotMenu, DropOnCell, DropOffBars, LockedCellDragged, ToggleBarLock> value;
};

}  // namespace vandel::app::hotkeys
