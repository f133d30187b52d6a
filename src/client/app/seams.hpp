#pragma once
// The least state that subsystems not built yet need from the session and the world-update merge: the
// VIP add window, text windows, the outfit window, the information dialog and the dock.
// Each owner replaces its part with its own record when it is built.

#include <cstdint>
#include <optional>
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

// A text window the server opened, waiting for the text windows to show it.
struct TextWindowRequest {
    std::uint32_t id = 0;
    std::uint16_t item = 0;
    std::string text;
    bool writable = false;
    std::uint16_t max_length = 0;
    std::optional<std::uint8_t> list_kind;  // set for a list to edit
};

}  // namespace vandel::app::seams
