/*
 * Computes frame pacing, rate, title and minimap timing from the values passed in; no clock is
 * read here, and only FrameRate keeps state between calls.
 */
#include <cmath>
#include <utility>  // before numeric.hpp, which uses std::cmp_less

#include <fmt/format.h>

#include "base/numeric.hpp"
#include "client/app/frame_loop.hpp"

namespace vandel::app {

std::optional<std::chrono::nanoseconds> frame_budget_for(std::optional<std::uint32_t> fps_limit) {
    if (!fps_limit) return std::nullopt;
    // Raising 0 to 1 avoids a division by zero; a limit of 60 gives 16,666,666 ns.
    const std::uint64_t n = std::max<std::uint32_t>(*fps_limit, 1);
    return std::chrono::nanoseconds{1'000'000'000ULL / n};
}

void FrameRate::tick(kemu::base::SteadyTime now) {
    // The first call only opens the window, so `frames` counts the gaps between calls.
    if (!window_start) {
        window_start = now;
        return;
    }
    ++frames;
    const std::chrono::duration<double> elapsed = now - *window_start;
    if (elapsed < std::chrono::seconds{1}) return;
    // Dividing by the real length keeps long windows right: 90 frames in 1.5 s give 60.
    rate = kemu::base::saturating_cast<std::uint32_t>(std::round(frames / elapsed.count()));
    window_start = now;
    frames = 0;
}

std::string window_title(const std::optional<std::string>& character, bool game_screen) {
    if (character && game_screen) return fmt::format("Vandel - {}", *character);
    return "Vandel";
}

bool minimap_handoff_due(bool changed, bool path_known, std::optional<kemu::base::SteadyTime> last_handoff,
                         kemu::base::SteadyTime now) {
    if (!changed || !path_known) return false;
    if (!last_handoff) return true;
    // The cast drops fractions: 59.9 s counts as 59 and is not yet due.
    return std::chrono::duration_cast<std::chrono::seconds>(now - *last_handoff) >= kMinimapHandoffInterval;
}

}  // namespace vandel::app
