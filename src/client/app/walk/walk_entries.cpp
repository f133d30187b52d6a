// ClientApp's walking entries, each forwarded to the feature. UI thread only.

#include "client/app/walk/walk_entries.hpp"

#include "client/app/walk/walk_feature.hpp"

namespace vandel::app::walk {

void WalkEntries::autowalk_to(Position goal) { walk->autowalk_to(goal); }

void WalkEntries::route_autowalk(Position goal) { walk->route_autowalk(goal); }

bool WalkEntries::walk_then_use(Position target) { return walk->walk_then_use(target); }

std::optional<Position> WalkEntries::stand_beside(Position target) const { return walk->stand_beside(target); }

void WalkEntries::install_prewalk(std::uint8_t direction, bool diagonal, SteadyTime now) {
    walk->install_prewalk(direction, diagonal, now);
}

void WalkEntries::lock_walk_for() { walk->lock_walk_for(); }

void WalkEntries::replan_autowalk(SteadyTime now) { walk->replan_autowalk(now); }

void WalkEntries::show_walk_failure(std::string_view text) { walk->show_walk_failure(text); }

void WalkEntries::walk_by_keys(SteadyTime now) { walk->walk_by_keys(now); }

bool WalkEntries::player_stepping_toward(std::uint8_t direction, SteadyTime now) const {
    return walk->player_stepping_toward(direction, now);
}

}  // namespace vandel::app::walk
