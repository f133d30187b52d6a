// ClientApp's walking entries, each forwarded to the feature. UI thread only.

#include "client/app/walk/walk_entries.hpp"

#include "client/app/core.hpp"
#include "client/app/walk/walk_feature.hpp"

namespace vandel::app::walk {

void WalkEntries::autowalk_to(Position goal) { entries_core().feature<WalkFeature>().autowalk_to(goal); }

// True means only that there was a square to walk to; the route to it may still have failed.
bool WalkEntries::walk_then_use(Position target) { return entries_core().feature<WalkFeature>().walk_then_use(target); }

std::optional<Position> WalkEntries::stand_beside(Position target) const {
    return entries_core().feature<WalkFeature>().stand_beside(target);
}

// Any earlier prediction is dropped even when the new step cannot be shown.
void WalkEntries::install_prewalk(std::uint8_t direction, bool diagonal, SteadyTime now) {
    entries_core().feature<WalkFeature>().install_prewalk(direction, diagonal, now);
}

// Calling again extends the hold; a lock that already reaches further is kept.
void WalkEntries::lock_walk_for() { entries_core().feature<WalkFeature>().lock_walk_for(); }

}  // namespace vandel::app::walk
