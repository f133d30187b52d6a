#pragma once
// The UI thread's clocks of walking: the walk animator turns the difference between two world snapshots into
// a timed glide of each creature that moved one square, and answers where a creature is drawn at an instant;
// the foot clock picks a walking creature's foot frame; the item cell clock animates map items and HUD cells
// in step. Time always comes in as an instant: nothing here reads a clock.
//
// Directions: 0 north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east, 6 south-west, 7 north-west.

#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/world.hpp"

namespace kemu::dat {
struct Things;
}
namespace kemu::game {
struct GameState;
}

namespace vandel::frame {

using kemu::base::SteadyTime;
using Nanos = std::chrono::nanoseconds;

struct QueuedStep {
    std::uint8_t direction = 0;
    Nanos duration{0};  // stored time: three step times for a diagonal
};

// One creature's walk: the head step runs from `start` to `start + duration`, each queued step begins where
// the one before it ends.
struct Motion {
    std::uint8_t direction = 0;
    SteadyTime start;
    Nanos duration{0};
    std::vector<QueuedStep> queue;

    SteadyTime head_end() const { return start + duration; }
    SteadyTime end() const;
};

struct RunningStep {
    SteadyTime start;
    std::uint8_t direction = 0;
    Nanos duration{0};
};

struct WalkSample {
    float progress = 0;  // 0..1 through the glide
    std::uint8_t direction = 0;
};

class WalkAnimator {
public:
    explicit WalkAnimator(SteadyTime now) : origin(now) {}

    // Once per received snapshot. `now` is the instant of the batch of network events the snapshot came in;
    // `predicted` says a predicted step of the player owns the player's motion.
    void on_snapshot(const kemu::game::world::WorldMap& world, const kemu::game::GameState& snapshot,
                     const kemu::dat::Things& things, SteadyTime now, bool predicted);

    std::optional<RunningStep> running_step(std::uint32_t id, SteadyTime now) const;
    std::optional<WalkSample> sample(std::uint32_t id, SteadyTime now) const;
    // Tiles (x, y) to add to the creature's square to draw it; (0, 0) when it stands.
    std::pair<float, float> draw_offset(std::uint32_t id, SteadyTime now) const;
    // Whole tiles back over the steps that have not begun yet.
    std::pair<std::int32_t, std::int32_t> trail(std::uint32_t id, SteadyTime now) const;
    // The phase of an animated map item: every 500 ms, all items in step.
    std::uint32_t item_phase(std::uint8_t phases, SteadyTime now) const;
    // Whole milliseconds from the animator's start to `now` (0 before it).
    std::uint64_t elapsed_ms(SteadyTime now) const;

    std::unordered_map<std::uint32_t, Motion> motions;
    std::unordered_map<std::uint32_t, kemu::game::world::Position> last_positions;
    SteadyTime origin;
};

// Time a step glides: its stored time, a third of it for a diagonal step.
Nanos glide_time(std::uint8_t direction, Nanos stored);

// A walking creature's foot frame.
struct FootClock {
    // The foot frame to draw (the clock's phase query; `phase` is the frame it holds). `walking` is the
    // glide time of the creature's running step while it still glides at `now`.
    std::uint32_t phase_at(std::optional<Nanos> walking, std::uint8_t phases, SteadyTime now);

    std::optional<SteadyTime> last_advance;
    std::optional<SteadyTime> idle_since;
    std::uint32_t phase = 0;
    std::uint32_t count = 0;
};

// Whole milliseconds since the walk animator's start, as of the current frame; written by the frame build
// first thing every frame, read by the HUD and window cells to animate items like the map does.
std::uint64_t item_cell_clock_ms();
void set_item_cell_clock_ms(std::uint64_t ms);

// Seconds as a 32-bit float, whole seconds and nanoseconds converted apart; negative durations count as 0.
float seconds_f32(Nanos d);

}  // namespace vandel::frame
