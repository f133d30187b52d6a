#pragma once
// Floors above the player fade out when a roof closes over the player and fade back in when it opens,
// instead of vanishing at once. Each floor has an opacity that moves towards 1 (shown) or 0 (hidden) by
// dt / fade time per frame; a jump of the view (first frame, teleport) switches at once.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/clock.hpp"
#include "game/world.hpp"

namespace vandel::frame {

using FloorOpacities = std::array<float, 16>;

// Moves every opacity towards its target for the first visible floor `first_visible` and returns
// (the highest floor still to draw, `first_visible`). A fade time of 0 or `jumped` sets the targets at once.
std::pair<std::uint8_t, std::uint8_t> step_floor_fade(FloorOpacities& opacities, std::uint8_t first_visible,
                                                      std::uint16_t fade_ms, bool jumped, float dt);

// The lowest floor number whose opacity exceeds 0.01; `fallback` when none does.
std::uint8_t first_drawn_floor(const FloorOpacities& opacities, std::uint8_t fallback);

// What the frame build keeps between frames for the fade.
struct FloorFade {
    FloorOpacities opacities{};
    std::uint8_t first_visible_floor = 0;
    std::optional<kemu::game::world::Position> previous_centre;
    std::optional<kemu::base::SteadyTime> previous_instant;

    // One frame at `now` with the view centred on `centre`: the view jumped on the first frame and when the
    // centre moved 3 squares or more (the floor is not compared). Returns the draw-from floor.
    std::uint8_t advance(kemu::game::world::Position centre, std::uint8_t first_visible, std::uint16_t fade_ms,
                         kemu::base::SteadyTime now);
};

}  // namespace vandel::frame
