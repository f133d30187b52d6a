#pragma once
// The helpers of the world-update merge that need no application state, among them the upkeep of the
// timed creature marks the frame build draws.

#include <cstdint>
#include <span>

#include "base/clock.hpp"
#include "client/app/render/world_scene.hpp"
#include "game/game_state.hpp"

namespace vandel::app::world {

using CreatureTimers = render::CreatureMarks;

// One server notice: a zero duration removes the creature's timer, any other sets it from `now`.
void apply_creature_timer(CreatureTimers& timers, const kemu::game::CreatureTimer& notice, kemu::base::SteadyTime now);
// Drops every timer whose elapsed whole milliseconds have reached its duration.
void expire_creature_timers(CreatureTimers& timers, kemu::base::SteadyTime now);

// A class-18 text whose trimmed form is at least 9 bytes and ends in "emerging!".
bool is_emerging(const kemu::game::TextMessage& message);

// Whether the creature stands on any tile of the map.
bool on_map(const kemu::game::world::WorldMap& map, std::uint32_t creature_id);

// The snapshot without the one-shot fields the merge consumed, so the kept copy never replays them.
void clear_one_shots(kemu::game::GameState& snapshot);

}  // namespace vandel::app::world
