#include "input/walk_pacing.hpp"

#include <algorithm>

namespace kemu::input {

namespace {
using std::chrono::milliseconds;

// Auto-repeated turns go out at most this often.
constexpr milliseconds kTurnRepeatGap{100};
// Added to the first turn's time, so the first repeat comes no sooner than 150 ms after the press.
constexpr milliseconds kFirstTurnDelay{50};
constexpr milliseconds kLockAfterTurn{150};
constexpr milliseconds kLockAfterTurnRelease{200};
// A letter typed just as chat mode ends must not walk.
constexpr milliseconds kLockAfterWasdOn{100};
// A step into a square that cannot be entered holds walking back only this long.
constexpr milliseconds kLockAfterRefusedStep{100};
// How soon after a step the server's answer to it may be there, and how long a repeat sent before then waits.
constexpr milliseconds kAnswerTime{100};
constexpr milliseconds kEarlyRepeatGap{200};
}  // namespace

void WalkPacing::lock_walk_until(base::SteadyTime until) {
    m_walk_lock_until = std::max(m_walk_lock_until, until);
}

bool WalkPacing::turn(base::SteadyTime now, bool repeat, bool stepping_that_way) {
    if (stepping_that_way) return false;
    if (repeat && m_last_turn && now <= *m_last_turn + kTurnRepeatGap) return false;
    m_last_turn = repeat ? now : now + kFirstTurnDelay;
    lock_walk_until(now + kLockAfterTurn);
    return true;
}

void WalkPacing::turn_released(base::SteadyTime now) {
    lock_walk_until(now + kLockAfterTurnRelease);
}

void WalkPacing::apply_settings(InputMapper& mapper, const WalkSettings& settings, base::SteadyTime now) {
    mapper.smart_walk = settings.smart_walk;
    if (mapper.set_wasd_walking(settings.wasd_walking && !settings.chat_mode)) {
        lock_walk_until(now + kLockAfterWasdOn);
    }
}

bool WalkPacing::step_may_go(std::uint8_t direction, base::SteadyTime now) {
    if (m_previous_step && now < m_previous_step->first + m_previous_step->second) return false;
    if (m_last_direction != direction) return true;
    if (m_earliest_next && now < *m_earliest_next) return false;
    if (m_early_repeat && now < *m_early_repeat + kEarlyRepeatGap) {
        m_earliest_next = *m_early_repeat + kEarlyRepeatGap;
        m_early_repeat.reset();
        return false;
    }
    return true;
}

void WalkPacing::step_taken(std::uint8_t direction, base::SteadyTime now, std::chrono::nanoseconds duration,
                            bool refused) {
    // A step sent close on the heels of the previous one (or of the moment it was allowed) cannot have seen
    // the server's answer to it yet.
    const bool unanswered = (m_last_sent && now - *m_last_sent < kAnswerTime) ||
                            (m_earliest_next && now >= *m_earliest_next && now - *m_earliest_next < kAnswerTime);
    const bool repeated = m_last_direction == direction;
    if (unanswered) m_early_repeat = now;
    if (unanswered && !repeated) m_earliest_next = now + kAnswerTime;
    m_last_sent = now;
    m_last_direction = direction;
    if (refused) {
        lock_walk_until(now + kLockAfterRefusedStep);
        m_previous_step.reset();
    } else {
        m_previous_step = std::pair{now, duration};
    }
}

}  // namespace kemu::input
