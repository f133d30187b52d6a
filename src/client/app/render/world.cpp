/*
 * Turns the walk animator's time and a thing type's layout into the phases, pattern rows and
 * columns, colours and pulse values the world is drawn with. creature_draw_phase adds a foot clock
 * for each id it has not met before, so prune_foot_clocks must keep running or the table would
 * only grow. The pulse from aura_pulse is passed on to aura_colour, which turns it into opacity.
 */
#include "client/app/render/world.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dat/things.hpp"
#include "game/view.hpp"
#include "game/world.hpp"

namespace vandel::app::render::world {

using kemu::base::SteadyTime;

std::uint32_t item_draw_phase(const frame::WalkAnimator& walk, const kemu::dat::ThingType& type, SteadyTime now) {
    return walk.item_phase(type.phases, now);
}

std::uint32_t creature_draw_phase(FootClocks& clocks, const frame::WalkAnimator& walk, std::uint32_t id,
                                  const kemu::dat::ThingType& type, SteadyTime now) {
    frame::FootClock& clock = clocks[id];
    std::optional<frame::Nanos> walking;
    if (const auto step = walk.running_step(id, now)) {
        const frame::Nanos glide = frame::glide_time(step->direction, step->duration);
        // The glide can end before the step does; from then on the clock is asked without a
        // walking time.
        if (now < step->start + glide) walking = glide;
    }
    const std::uint32_t phase = clock.phase_at(walking, type.phases, now);
    // The clock is advanced above even when its answer is replaced here. With 3 phases, 700 ms
    // gives 700 % 999 / 333 = 2.
    if (type.phases >= 2 && type.has_flag(kemu::dat::flag::animate_always)) {
        return static_cast<std::uint32_t>((walk.elapsed_ms(now) % (333u * type.phases)) / 333u);
    }
    return phase;
}

std::vector<std::size_t> outfit_rows(CreatureMode mode, const kemu::dat::ThingType& type, std::uint8_t addons) {
    if (mode != CreatureMode::Outfit) return {0};
    return kemu::game::view::outfit_addon_rows(type.pattern_y, addons);
}

std::uint32_t facing_pattern(const kemu::dat::ThingType& type, std::uint8_t direction) {
    static constexpr std::uint32_t by_direction[8] = {0, 1, 2, 3, 1, 1, 3, 3};
    const std::uint32_t f = direction < 8 ? by_direction[direction] : 0;
    const std::uint32_t columns = std::max<std::uint32_t>(type.pattern_x, 1);
    return std::min(columns - 1, f);
}

void prune_foot_clocks(FootClocks& clocks, const kemu::game::world::WorldMap& map) {
    // The map counts the creatures its tiles hold: a lookup per clock, not a walk over every tile.
    std::erase_if(clocks, [&](const auto& entry) { return !map.has_creature(entry.first); });
}

float aura_pulse(double t_seconds) {
    const double t = std::fmod(std::max(t_seconds, 0.0), 1.5);
    return static_cast<float>(std::sin(t * 2.0 * std::numbers::pi / 1.5));
}

kemu::graphics::Color aura_colour(kemu::graphics::Color skull, float p, float floor_opacity, bool player) {
    const float a = p * 0.5f + 0.5f;
    const float largest = std::max({skull.r, skull.g, skull.b});
    // One factor for all channels keeps the hue: (0.2, 0.1, 0) gets k = 2.5 and becomes (0.5,
    // 0.25, 0). Black stays black, since it would divide by zero.
    if (largest > 0.0f && largest < 0.5f) {
        const float k = 0.5f / largest;
        skull.r = std::min(skull.r * k, 1.0f);
        skull.g = std::min(skull.g * k, 1.0f);
        skull.b = std::min(skull.b * k, 1.0f);
    }
    skull.a = floor_opacity * (0.35f * a + 0.35f) * (player ? 0.6f : 1.0f);
    return skull;
}

float highlight_pulse(std::uint64_t elapsed_ms) {
    // Signed, because 500 - m is negative in the second half of each second.
    const auto m = static_cast<std::int64_t>(elapsed_ms % 1000);
    return static_cast<float>(std::abs(500 - m)) / 1000.0f + 0.1f;
}

}  // namespace vandel::app::render::world
