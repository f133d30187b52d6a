#pragma once
// ClientApp's names for the entries of client-side walking. The record inherits them; each forwards to the
// feature (walk_feature.hpp), which the feature host owns. The two steps of the key walking are the record's alone:
// its frame loop and its turning keys call them. UI thread only.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/clock.hpp"
#include "game/world.hpp"

namespace vandel::app::walk {

class WalkFeature;

class WalkEntries {
public:
    void autowalk_to(kemu::game::world::Position goal);
    void route_autowalk(kemu::game::world::Position goal);
    bool walk_then_use(kemu::game::world::Position target);
    std::optional<kemu::game::world::Position> stand_beside(kemu::game::world::Position target) const;
    void install_prewalk(std::uint8_t direction, bool diagonal, kemu::base::SteadyTime now);
    void lock_walk_for();
    void replan_autowalk(kemu::base::SteadyTime now);
    void show_walk_failure(std::string_view text);

    // Set once when the features are declared.
    WalkFeature* walk = nullptr;

protected:
    void walk_by_keys(kemu::base::SteadyTime now);
    bool player_stepping_toward(std::uint8_t direction, kemu::base::SteadyTime now) const;
};

}  // namespace vandel::app::walk
