#pragma once
// The least state that subsystems not built yet need from the session and the world-update merge: the
// information dialog and the dock.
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

// The hotkey windows the Options window's hotkeys page opens: the assign window (on a hotkey line or, as the
// text-assign dialog, on a cell) and the cell-key capture.
struct HotkeyWindows {
    bool assign_open = false;
    std::optional<std::size_t> assign_line;
    std::optional<std::pair<std::size_t, std::size_t>> assign_cell;
    std::optional<std::pair<std::size_t, std::size_t>> cell_key_capture;
};

}  // namespace vandel::app::seams
