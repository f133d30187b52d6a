#pragma once
// The least state that subsystems not built yet need from the session and the world-update merge: the
// console panel's chat mode, the VIP add window, the channel picker, the outfit window, the information
// dialog and the dock. Each owner replaces its part with its own record when it is built.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.hpp"
#include "game/game_state.hpp"
#include "graphics/color.hpp"

namespace vandel::app::seams {

// The console panel's chat mode switch (letters type into the line rather than walk).
struct Console {
    bool chat_on = false;
};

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

struct ChannelPicker {
    bool open = false;
    std::vector<kemu::game::ChannelEntry> channels;
    std::optional<std::uint16_t> selected;
};

}  // namespace vandel::app::seams
