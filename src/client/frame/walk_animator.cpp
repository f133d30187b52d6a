/*
 * Keeps each creature's walk as a head step plus queued steps, and works out from the caller's
 * instants how far to draw it from its square. on_snapshot compares creature squares with
 * last_positions, writes motions, then stores the new squares for the next call, so snapshots must
 * arrive in order. The drawing queries only read: running_step finds the step under way, sample
 * turns it into progress, and draw_offset adds the trail of steps still to begin. FootClock holds
 * its own state, fed with a glide time by its caller.
 */
#include "client/frame/walk_animator.hpp"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/numeric.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "game/motion.hpp"

namespace vandel::frame {

namespace motion = kemu::game::motion;
namespace world = kemu::game::world;
using std::chrono::duration_cast;
using std::chrono::milliseconds;

namespace {

constexpr std::uint16_t default_creature_speed = 220;

// Gives no direction for a standstill or for a jump of more than one square on either axis, so
// such moves never become a glide.
std::optional<std::uint8_t> step_direction(int dx, int dy) {
    if (dx == 0 && dy == -1) return 0;
    if (dx == 0 && dy == 1) return 2;
    if (dx == 1) return dy == -1 ? 4 : dy == 0 ? 1 : dy == 1 ? std::optional<std::uint8_t>(5) : std::nullopt;
    if (dx == -1) return dy == -1 ? 7 : dy == 0 ? 3 : dy == 1 ? std::optional<std::uint8_t>(6) : std::nullopt;
    return std::nullopt;
}

// The head step ends: the first queued step takes its place, starting where it ended.
void promote_head(Motion& m) {
    // Copied, because the erase below destroys the queued element.
    const QueuedStep next = m.queue.front();
    m.queue.erase(m.queue.begin());
    // Must run before the duration is replaced: head_end() still needs the old one.
    m.start = m.head_end();
    m.direction = next.direction;
    m.duration = next.duration;
}

// on_snapshot calls this only while now is before the motion's end, so promoting ended steps
// always leaves one that is still running.
void queue_step(Motion& m, QueuedStep step, SteadyTime now) {
    // 1. Steps that have ended leave the head.
    while (!m.queue.empty() && now >= m.head_end()) promote_head(m);
    m.queue.push_back(step);
    // 2. Catch up: never more than two steps behind the server.
    if (m.start < now) {
        while (m.queue.size() > 2) m.queue.erase(m.queue.begin());
    } else {
        // The head has not got past its first instant, as when several snapshots share one now.
        // The oldest steps are dropped whole and their successor inherits the start, so three
        // steps at one instant leave the last two, beginning at once.
        while (m.queue.size() > 1) {
            const SteadyTime start = m.start;
            promote_head(m);
            m.start = start;
        }
    }
}

}  // namespace

SteadyTime Motion::end() const {
    SteadyTime t = head_end();
    for (const QueuedStep& s : queue) t += s.duration;
    return t;
}

// Undoes the tripling in on_snapshot: a diagonal stored as 900 ms glides for 300 ms, and sample
// then holds progress at 1 for the other 600 ms.
Nanos glide_time(std::uint8_t direction, Nanos stored) {
    return motion::is_diagonal(direction) ? stored / 3 : stored;
}

float seconds_f32(Nanos d) {
    if (d.count() <= 0) return 0.0f;
    const auto secs = d.count() / 1'000'000'000;
    const auto nanos = d.count() % 1'000'000'000;
    return static_cast<float>(secs) + static_cast<float>(nanos) / 1e9f;
}

void WalkAnimator::on_snapshot(const world::WorldMap& map, const kemu::game::GameState& snapshot,
                               const kemu::dat::Things& things, SteadyTime now, bool predicted) {
    // 1. Where every creature stands now, and how fast it walks.
    std::unordered_map<std::uint32_t, world::Position> fresh;
    std::unordered_map<std::uint32_t, std::uint16_t> speeds;
    map.for_each_tile([&](world::Position p, const world::TileView& tile) {
        for (const world::Thing& thing : tile) {
            if (const auto* c = std::get_if<world::Creature>(&thing)) {
                fresh[c->id] = p;
                speeds[c->id] = c->speed;
            }
        }
    });

    // 2. Every one-square move starts or queues a step.
    for (const auto& [id, pos] : fresh) {
        // The player's square still enters last_positions below, so the next unpredicted snapshot
        // does not take this move for a new one.
        if (predicted && id == snapshot.player_id) continue;
        const auto old = last_positions.find(id);
        // A creature absent from the previous snapshot has no square to glide from; it is only
        // recorded.
        if (old == last_positions.end()) continue;
        const world::Position& from = old->second;
        if (from == pos) continue;
        const auto direction = step_direction(int{pos.x} - int{from.x}, int{pos.y} - int{from.y});
        if (!direction) continue;
        const auto speed_it = speeds.find(id);
        const std::uint16_t speed = speed_it != speeds.end() ? speed_it->second : default_creature_speed;
        // The ground of the square stepped onto sets the time, not the one left behind.
        const std::uint16_t ground = motion::ground_speed_at(map, things, pos);
        const Nanos step = motion::step_duration(speed, ground);
        const Nanos stored = motion::is_diagonal(*direction) ? step * 3 : step;
        spdlog::debug("walk: walk motion id={} dir={} speed={} ground={} dur_ms={}", id, *direction, speed, ground,
                      duration_cast<milliseconds>(stored).count());

        const auto m = motions.find(id);
        // The player's own step replaces whatever was running, while other creatures queue theirs
        // until the present motion has ended.
        if (m == motions.end() || id == snapshot.player_id || now >= m->second.end()) {
            motions[id] = Motion{*direction, now, stored, {}};
        } else {
            queue_step(m->second, QueuedStep{*direction, stored}, now);
        }
    }

    // 3. and 4. The fresh positions are the last ones; gone or finished motions leave.
    last_positions = std::move(fresh);
    // Must follow the move above: last_positions now holds this snapshot's creatures, and fresh
    // may no longer be read.
    std::erase_if(motions, [&](const auto& entry) {
        return !last_positions.contains(entry.first) || now >= entry.second.end();
    });
}

// Each step owns its start but not its end. With a 300 ms head and a 200 ms queued step, 300 ms in
// gives the queued step with zero elapsed, and 500 ms in gives none.
std::optional<RunningStep> WalkAnimator::running_step(std::uint32_t id, SteadyTime now) const {
    const auto it = motions.find(id);
    if (it == motions.end()) return std::nullopt;
    const Motion& m = it->second;
    SteadyTime cursor = m.start;
    auto visit = [&](std::uint8_t direction, Nanos duration) -> std::optional<RunningStep> {
        const SteadyTime end = cursor + duration;
        if (now < end) return RunningStep{cursor, direction, duration};
        cursor = end;
        return std::nullopt;
    };
    if (auto s = visit(m.direction, m.duration)) return s;
    for (const QueuedStep& q : m.queue) {
        if (auto s = visit(q.direction, q.duration)) return s;
    }
    return std::nullopt;
}

std::optional<WalkSample> WalkAnimator::sample(std::uint32_t id, SteadyTime now) const {
    const auto step = running_step(id, now);
    if (!step) return std::nullopt;
    const float glide = seconds_f32(glide_time(step->direction, step->duration));
    const float elapsed = seconds_f32(now - step->start);
    // A zero glide counts as finished, which also avoids dividing by zero.
    const float progress = glide > 0.0f ? std::min(elapsed / glide, 1.0f) : 1.0f;
    return WalkSample{progress, step->direction};
}

std::pair<std::int32_t, std::int32_t> WalkAnimator::trail(std::uint32_t id, SteadyTime now) const {
    const auto it = motions.find(id);
    if (it == motions.end()) return {0, 0};
    const Motion& m = it->second;
    std::pair<std::int32_t, std::int32_t> sum{0, 0};
    SteadyTime cursor = m.start;
    auto visit = [&](std::uint8_t direction, Nanos duration) {
        // A step beginning exactly at now is left out, since running_step already returns it.
        // Progress 0 gives the full offset of a step, so a waiting step north adds one tile south.
        if (now < cursor) {
            const auto [ox, oy] = motion::walk_offset(direction, 0.0f);
            sum.first += kemu::base::saturating_cast<std::int32_t>(ox);
            sum.second += kemu::base::saturating_cast<std::int32_t>(oy);
        }
        cursor += duration;
    };
    visit(m.direction, m.duration);
    for (const QueuedStep& q : m.queue) visit(q.direction, q.duration);
    return sum;
}

std::pair<float, float> WalkAnimator::draw_offset(std::uint32_t id, SteadyTime now) const {
    const auto s = sample(id, now);
    if (!s) return {0.0f, 0.0f};
    const auto [ox, oy] = motion::walk_offset(s->direction, s->progress);
    const auto [tx, ty] = trail(id, now);
    return {ox + static_cast<float>(tx), oy + static_cast<float>(ty)};
}

std::uint64_t WalkAnimator::elapsed_ms(SteadyTime now) const {
    // Without this an earlier instant would turn a negative count into a huge unsigned one.
    if (now <= origin) return 0;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(now - origin).count());
}

std::uint32_t WalkAnimator::item_phase(std::uint8_t phases, SteadyTime now) const {
    // Also keeps a count of 0 away from the modulo. With 3 phases, 1300 ms gives phase 2 and 1500
    // ms wraps to 0.
    if (phases < 2) return 0;
    return static_cast<std::uint32_t>((elapsed_ms(now) / 500) % phases);
}

// Frame 0 is standing and frames 1 to phases - 1 are the walking cycle. The clock changes state on
// each call, so it belongs to one creature and expects instants that do not go back.
std::uint32_t FootClock::phase_at(std::optional<Nanos> walking, std::uint8_t phases, SteadyTime now) {
    using namespace std::chrono_literals;
    if (phases <= 1) {
        phase = 0;
        return 0;
    }
    // Standing: the last walking frame stays 50 ms, so it does not flicker between two steps.
    if (!walking) {
        if (phase == 0) return 0;
        if (!idle_since) idle_since = now;
        if (now - *idle_since < 50ms) return phase;
        count = 0;
        phase = 0;
        idle_since.reset();
        return 0;
    }
    idle_since.reset();
    const Nanos d = kemu::game::motion::foot_delay(duration_cast<milliseconds>(*walking), phases);
    // At least 1 thanks to the early return, so the modulos are defined. With 3 phases, counts 1,
    // 2, 3 show frames 2, 1, 2.
    const std::uint32_t m = phases - 1u;
    if (last_advance && now < *last_advance + d) {
        // last_advance survives standing, so a walk resumed within the delay lands here with phase
        // 0 and needs a walking frame without advancing the count.
        if (phase == 0) phase = count % m + 1;
        return phase;
    }
    count += 1;
    phase = count % m + 1;
    if (!last_advance) {
        last_advance = now;
    } else {
        // Keep an even cadence unless the clock stalled for more than half a frame delay.
        const double d_secs = std::chrono::duration<double>(d).count() * 1.5;
        // For a 100 ms delay the limit is 150 ms: a call 130 ms after the last advance books it at
        // 100 ms, so the next is due 70 ms later, while one after 160 ms restarts from now.
        const Nanos limit{kemu::base::saturating_cast<std::int64_t>(d_secs * 1e9)};
        last_advance = (now - *last_advance <= limit) ? *last_advance + d : now;
    }
    return phase;
}

namespace {
// Each thread has its own copy, starting at 0, so the value must be set on the thread that reads
// it.
thread_local std::uint64_t item_cell_clock = 0;
}

std::uint64_t item_cell_clock_ms() { return item_cell_clock; }
void set_item_cell_clock_ms(std::uint64_t ms) { item_cell_clock = ms; }

}  // namespace vandel::frame
