#pragma once
// The helpers of the world-update merge that need no application state, among them the upkeep of the
// timed creature marks the frame build draws.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/clock.hpp"
#include "client/app/render/world_scene.hpp"
#include "game/game_state.hpp"

namespace vandel::app::world_merge {

using CreatureTimers = render::CreatureMarks;

// One server notice: a zero duration removes the creature's timer, any other sets it from `now`.
void apply_creature_timer(CreatureTimers& timers, const kemu::game::CreatureTimer& notice, kemu::base::SteadyTime now);
// Drops every timer whose elapsed whole milliseconds have reached its duration.
void expire_creature_timers(CreatureTimers& timers, kemu::base::SteadyTime now);

// Whether the creature stands on any tile of the map.
bool on_map(const kemu::game::world::WorldMap& map, std::uint32_t creature_id);

// The world's milestones (the player's square, the map's size, the stats, the sizes of the lists) go to the log
// when they change, not with every update: a server that sends a few updates a second would otherwise fill the
// log with the same lines and push what happened out of a failure report.
class MilestoneLog {
public:
    enum Kind : std::size_t { Position, Map, Stats, Misc, Count };
    // Whether `line` differs from the last of its kind; it becomes the last.
    bool changed(Kind kind, std::string line);
    // A new session logs its first milestones again.
    void reset() { m_last = {}; }

private:
    std::array<std::string, Count> m_last;
};

// The snapshot without the one-shot fields the merge consumed, so the kept copy never replays them.
void clear_one_shots(kemu::game::GameState& snapshot);

}  // namespace vandel::app::world_merge
