#pragma once
// The application's timing around the walking and turning keys: the key-walk lock that holds steps back, the pace
// of repeated turns, and the per-redraw poll that turns the mapper's pending step into one step. Times are handed
// in by the caller; nothing here reads a clock.

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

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

    // A Turn (repeat false) or TurnRepeat (repeat true) in the game world. `stepping_that_way` says the player is
    // mid-step in the turn's direction with no auto-walk running. True when the turn goes ahead: the caller then
    // sends it and sets the predicted facing.
    bool turn(base::SteadyTime now, bool repeat, bool stepping_that_way);
    // A held turning key was released: releasing Ctrl while the arrow stays down must not walk at once.
    void turn_released(base::SteadyTime now);

    // Once per redraw in the game world with no modal window open: copies the settings into the mapper; letters
    // that start walking again hold steps back briefly, so a letter typed as chat mode ends does not walk.
    void apply_settings(InputMapper& mapper, const WalkSettings& settings, base::SteadyTime now);

    // The pace of key steps. A step waits until the previous one has lasted its time; a step in the direction of
    // the previous one also waits out the short same-direction gap, longer when the previous step went out before
    // the server could have answered the one before it. `step_may_go` may move that gap on.
    bool step_may_go(std::uint8_t direction, base::SteadyTime now);
    // A key step went out. `refused`: its square could not be entered, so no time is kept for it and walking
    // waits only a moment (the server refuses it at once).
    void step_taken(std::uint8_t direction, base::SteadyTime now, std::chrono::nanoseconds duration, bool refused);

private:
    base::SteadyTime m_walk_lock_until{};
    std::optional<base::SteadyTime> m_last_turn;
    // The previous key step's time and length (none after a refused one).
    std::optional<std::pair<base::SteadyTime, std::chrono::nanoseconds>> m_previous_step;
    // When the previous key step went out, which way, and the same-direction timing.
    std::optional<base::SteadyTime> m_last_sent;
    std::optional<std::uint8_t> m_last_direction;
    std::optional<base::SteadyTime> m_earliest_next;
    std::optional<base::SteadyTime> m_early_repeat;
};

}  // namespace kemu::input
