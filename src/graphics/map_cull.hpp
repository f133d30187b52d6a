#pragma once
// Hidden-sprite culling for the map: which world sprites can change a pixel of their target. A sprite is
// left out when every pixel it could touch lies outside the target, or under an opaque square sprite drawn
// after it. The map stacks floor upon floor of grounds, so without this most of its pixels are shaded many
// times over only to be painted again.
//
// Only what is certain counts as a cover: a sprite drawn untinted at full alpha, a whole atlas cell whose 32 x 32
// pixels are all opaque (sampled nearest, so every pixel inside it reads one of the cell's own texels and replaces
// what lies below it exactly), placed as one square of a grid that the covers share. The grid's squares may have
// any size and lie at any fraction of a pixel, as the view does while the player walks or when it is scaled; a
// pixel whose centre lies on one of its lines is never counted as covered, as either neighbour may draw it.
// The frame's pixels are the same with or without culling.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "graphics/color.hpp"
#include "graphics/layers.hpp"

namespace kemu::graphics {

// The map pass's work and what culling spared, for benchmarks: areas in target pixels.
struct MapCullStats {
    std::uint32_t sprites = 0;  // queued
    std::uint32_t drawn = 0;    // sent to the GPU
    double queued_area = 0;     // sum of every queued sprite's rectangle inside the target
    double drawn_area = 0;      // the same for the drawn ones
    double target_area = 0;
};

// Marks `hidden[i]` for each sprite that cannot be seen. `placed[i]` is sprite i's rectangle in the target's
// pixels (the target spans `width` x `height`); `opaque(source)` tells whether an atlas cell is fully opaque.
// Returns the work done and spared. Needs no GPU.
MapCullStats cull_hidden_sprites(std::span<const PlacedSprite> sprites, std::span<const Rect> placed,
                                 std::uint32_t width, std::uint32_t height,
                                 const std::function<bool(const Rect& source)>& opaque, std::vector<bool>& hidden);

}  // namespace kemu::graphics
