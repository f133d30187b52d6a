/*
 * Moves the opacity of each floor frame by frame and picks the floor drawing starts from.
 * FloorFade::advance derives the elapsed time and the jump from the previous call, then hands both
 * to step_floor_fade, which changes the opacities in place. It must run once per frame with a
 * rising now, as it overwrites the stored centre and instant each time.
 */
#include "client/frame/floor_fade.hpp"

#include <algorithm>
#include <cmath>

#include "client/frame/walk_animator.hpp"

namespace vandel::frame {

namespace {

constexpr float drawn_above = 0.01f;

std::uint8_t first_over(const FloorOpacities& opacities, std::uint8_t fallback) {
    for (std::uint8_t z = 0; z < opacities.size(); ++z) {
        if (opacities[z] > drawn_above) return z;
    }
    return fallback;
}

}  // namespace

std::pair<std::uint8_t, std::uint8_t> step_floor_fade(FloorOpacities& opacities, std::uint8_t first_visible,
                                                      std::uint16_t fade_ms, bool jumped, float dt) {
    const auto target = [&](std::size_t z) { return z >= first_visible ? 1.0f : 0.0f; };
    if (jumped || fade_ms == 0) {
        for (std::size_t z = 0; z < opacities.size(); ++z) opacities[z] = target(z);
    } else {
        // With a fade time of 200 ms and dt = 0.05 the step is 0.25, so a full fade takes four
        // such frames.
        const float step = dt * 1000.0f / static_cast<float>(fade_ms);
        for (std::size_t z = 0; z < opacities.size(); ++z) {
            const float t = target(z);
            if (opacities[z] < t) {
                // The min, like the max below, stops at the target so that no opacity leaves 0..1.
                opacities[z] = std::min(opacities[z] + step, t);
            } else if (opacities[z] > t) {
                opacities[z] = std::max(opacities[z] - step, t);
            }
        }
    }
    // A floor fading out lies above first_visible but still exceeds the threshold, so drawing
    // starts there until it has faded.
    return {first_over(opacities, first_visible), first_visible};
}

std::uint8_t FloorFade::advance(kemu::game::world::Position centre, std::uint8_t first_visible,
                                std::uint16_t fade_ms, kemu::base::SteadyTime now) {
    // Opacities start at 0, so the first frame has to jump or the whole view would fade in.
    bool jumped = !previous_centre;
    if (previous_centre) {
        const double dx = static_cast<double>(centre.x) - static_cast<double>(previous_centre->x);
        const double dy = static_cast<double>(centre.y) - static_cast<double>(previous_centre->y);
        jumped = std::sqrt(dx * dx + dy * dy) >= 3.0;
    }
    previous_centre = centre;
    const float dt = previous_instant ? frame::seconds_f32(now - *previous_instant) : 0.0f;
    previous_instant = now;
    const auto [draw_from, f] = step_floor_fade(opacities, first_visible, fade_ms, jumped, dt);
    first_visible_floor = f;
    return draw_from;
}

std::uint8_t first_drawn_floor(const FloorOpacities& opacities, std::uint8_t fallback) {
    return first_over(opacities, fallback);
}

}  // namespace vandel::frame
