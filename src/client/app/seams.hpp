#pragma once
// The least state that subsystems not built yet need from the session and the world-update merge: the
// VIP add window, the information dialog and the dock.
// Each owner replaces its part with its own record when it is built.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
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

}  // namespace vandel::app::seams
