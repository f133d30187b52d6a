#pragma once
// The application's timing around the walking and turning keys: the key-walk lock that holds steps back, the pace
// of repeated turns, and the per-redraw poll that turns the mapper's pending step into one step. Times are handed
// in by the caller; nothing here reads a clock.

#include <chrono>
#include <cstdint>
#include <optional>

#include "base/clock.hpp"
#include "input/mapper.hpp"

namespace kemu::input {

// The settings the redraw copies into the mapper before it polls.
struct WalkSettings {
    bool smart_walk = true;
    bool wasd_walking = true;
    bool chat_mode = false;  // while chat mode is on the letters type and never walk
};

class WalkPacing {
public:
    // Keeps the current deadline when it lies later than `until`.
    void lock_walk_until(base::SteadyTime until);
    bool walk_locked(base::SteadyTime now) const { return now < m_walk_lock_until; }
    base::SteadyTime walk_lock_until() const { return m_walk_lock_until; }

    // A Turn (repeat false) or TurnRepeat (repeat true) in the game world. `stepping_that_way` says the player is
    // mid-step in the turn's direction with no auto-walk running. True when the turn goes ahead: the caller then
    // sends it and sets the predicted facing.
    bool turn(base::SteadyTime now, bool repeat, bool stepping_that_way);
    // A held turning key was released: releasing Ctrl while the arrow stays down must not walk at once.
    void turn_released(base::SteadyTime now);

    // Once per redraw in the game world with no modal window open. Copies the settings into the mapper and returns
    // the step to take now (its pending flag is then cleared, whether the caller takes or refuses it), or none
    // while no key asks for one or the lock still runs (a pending step then waits for a later redraw).
    std::optional<std::uint8_t> poll(InputMapper& mapper, const WalkSettings& settings, base::SteadyTime now);

private:
    base::SteadyTime m_walk_lock_until{};
    std::optional<base::SteadyTime> m_last_turn;
};

}  // namespace kemu::input
