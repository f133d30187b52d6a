#pragma once
// The art of the health and mana circles: four alpha masks side by side in one image (health body, health
// frame, mana body, mana frame), rasterised from the arc's signed distance at one scale. The renderer keeps
// the image; it is made again only when the scale changes.

#include <cstdint>
#include <vector>

namespace vandel::chrome::vital_arc {

// The arc's box in design units: one unit is one screen pixel at size 1 on a 32-pixel tile.
inline constexpr float arc_width = 63.0f;
inline constexpr float arc_height = 208.0f;

// Signed distance of the health arc at a design point: negative inside. The left part of a ring around
// (138, 104), radii 114 to 138, cut at the box's right edge and to the rows 4 to 204. The mana arc is its
// mirror image (X replaced by 63 - X).
float arc_distance(float x, float y);

struct ArcMasks {
    // RGBA rows, top first: white, coverage in alpha.
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// One mask's width in pixels at this scale: ceil(63 s) + 4 (a 2-pixel margin on each side).
std::uint32_t mask_width(float scale);
// The four masks at a scale of 0.125 to 4 (eighths).
ArcMasks arc_masks(float scale);

// The smallest reach (in units of the arcs' offsets) at which two arcs of size `scale` neither overlap
// each other nor come closer than 16 units to the view's centre line near the player. Pure.
float circle_touch_factor(float scale);

}  // namespace vandel::chrome::vital_arc
