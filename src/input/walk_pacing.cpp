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

std::optional<std::uint8_t> WalkPacing::poll(InputMapper& mapper, const WalkSettings& settings,
                                             base::SteadyTime now) {
    mapper.smart_walk = settings.smart_walk;
    if (mapper.set_wasd_walking(settings.wasd_walking && !settings.chat_mode)) {
        lock_walk_until(now + kLockAfterWasdOn);
    }
    const auto step = mapper.pending_step();
    if (!step || walk_locked(now)) return std::nullopt;
    mapper.pending.set = false;
    return step;
}

}  // namespace kemu::input
