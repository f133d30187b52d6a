#pragma once
// The frame loop's own state and rules: the frame budget, the measured frame rate, the window title and when
// the minimap is due to be handed to its saver. ClientApp::redraw and ClientApp::frame_budget use them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "base/clock.hpp"

namespace vandel::app {

// 1/max(n, 1) seconds for an fps limit of n (so 0 means one frame per second); no limit, no budget.
std::optional<std::chrono::nanoseconds> frame_budget_for(std::optional<std::uint32_t> fps_limit);

// Frames per second over windows of at least one second; the HUD shows `rate`.
struct FrameRate {
    std::optional<kemu::base::SteadyTime> window_start;
    std::uint32_t frames = 0;
    std::uint32_t rate = 0;

    void tick(kemu::base::SteadyTime now);
};

// "Vandel - <name>" while a character is in play and the game screen shows, "Vandel" otherwise.
std::string window_title(const std::optional<std::string>& character, bool game_screen);

inline constexpr std::chrono::seconds kMinimapHandoffInterval{60};

// A changed minimap with a known file goes to the saver at most once per interval during play.
bool minimap_handoff_due(bool changed, bool path_known, std::optional<kemu::base::SteadyTime> last_handoff,
                         kemu::base::SteadyTime now);

struct FrameLoopState {
    FrameRate frame_rate;
    // The title last set on the window; empty at start so the first redraw sets it.
    std::optional<std::string> title;
    std::optional<kemu::base::SteadyTime> last_minimap_handoff;
    // Render errors already logged: a lost surface would otherwise fill the log at the frame rate.
    std::set<std::string> reported_render_errors;
};

}  // namespace vandel::app
