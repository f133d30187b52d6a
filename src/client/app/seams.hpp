#pragma once
// The least state that subsystems not built yet need from the session, the world-update merge and the
// context menus: the VIP add and edit windows, the rule-violation composer, the undo banner's record, the
// information dialog and the dock.
// Each owner replaces its part with its own record when it is built.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "game/game_state.hpp"
#include "graphics/color.hpp"

namespace vandel::app::seams {

// A VIP addition sent to the server, kept for 3 s to match a refusal.
struct PendingVipAdd {
    std::string name;
    kemu::base::SteadyTime sent;
};
// The VIP add window's fields while it is open.
struct VipAddDialog {
    std::string name;
    std::optional<std::string> error;
};

// The VIP edit window's fields while it is open.
struct VipEditDialog {
    std::string name;
    std::string description;
    std::uint32_t vip_id = 0;
    std::uint8_t marker = 0;
};

// The rule-violation report composer: open with the text being written.
struct RuleViolationComposer {
    bool open = false;
    std::string text;
};

// The one removal the undo banner offers: a deleted map mark or the name of a player taken off the ignore
// list, and when it was made.
struct UndoneMark {
    std::string text;
    kemu::game::world::Position pos;
    std::uint8_t icon = 0;
};
struct Undone {
    std::variant<UndoneMark, std::string> what;
    kemu::base::SteadyTime made;
};

}  // namespace vandel::app::seams
