#pragma once
// ClientApp's names for the entries of client-side walking. The record inherits them; each forwards to the
// feature method of the same name (walk_feature.hpp), which the feature host owns. UI thread only.

#include <cstdint>
#include <optional>

#include "base/clock.hpp"
#include "client/app/entries.hpp"
#include "game/world.hpp"
#include "input/action.hpp"

namespace vandel::app::walk {

class WalkEntries : public EntriesBase {
public:
    void autowalk_to(kemu::game::world::Position goal);
    bool walk_then_use(kemu::game::world::Position target);
    std::optional<kemu::game::world::Position> stand_beside(kemu::game::world::Position target) const;
    void install_prewalk(std::uint8_t direction, bool diagonal, kemu::base::SteadyTime now);
    void lock_walk_for();
};

}  // namespace vandel::app::walk
