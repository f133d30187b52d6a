#pragma once
// One creature as the last frame drew it: its cells on screen and the sprite in each, so that a point can
// be tested against the creature's opaque pixels rather than its square.

#include <cstdint>
#include <vector>

#include "graphics/color.hpp"

namespace kemu::dat::spr {
struct Sprites;
}

namespace vandel::frame {

struct DrawnCell {
    kemu::graphics::Rect rect;  // screen pixels
    std::uint32_t sprite_id = 0;
    bool operator==(const DrawnCell&) const = default;
};

struct CreatureHit {
    std::uint32_t creature_id = 0;
    std::vector<DrawnCell> cells;  // in drawing order

    // Some cell holds the point and its sprite's pixel there is not transparent; an empty or undecodable
    // sprite is transparent.
    bool covers(const kemu::dat::spr::Sprites& sprites, float x, float y) const;

    bool operator==(const CreatureHit&) const = default;
};

}  // namespace vandel::frame
