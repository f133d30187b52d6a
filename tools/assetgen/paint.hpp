#pragma once
// Shared painting helpers: ground textures that borders reuse, masonry, planks, and small shapes that
// several families draw (a shaded ball, a flame, a sparkle).

#include <cstdint>

#include "assetgen/content.hpp"
#include "assetgen/image.hpp"

namespace kemu::assetgen {

constexpr float pi = 3.14159265f;

namespace colors {
inline constexpr Rgb grass{76, 140, 52};
inline constexpr Rgb dirt{120, 84, 52};
inline constexpr Rgb sand{222, 198, 140};
inline constexpr Rgb stone{128, 128, 124};
inline constexpr Rgb dark_stone{84, 84, 82};
inline constexpr Rgb wood{150, 104, 60};
inline constexpr Rgb dark_wood{96, 64, 38};
inline constexpr Rgb water{44, 92, 178};
inline constexpr Rgb snow{236, 240, 248};
inline constexpr Rgb lava{230, 96, 20};
inline constexpr Rgb leaf{52, 120, 44};
inline constexpr Rgb iron{150, 156, 164};
inline constexpr Rgb gold{236, 190, 48};
inline constexpr Rgb silver{200, 204, 212};
inline constexpr Rgb copper{190, 110, 60};
inline constexpr Rgb skin{232, 184, 140};
inline constexpr Rgb black{16, 16, 16};
inline constexpr Rgb white{250, 250, 250};
}  // namespace colors

// Kinds of ground texture; borders paint the same textures into their edge shapes.
enum class Ground {
    Grass, DarkGrass, DryGrass, JungleGrass, Dirt, Mud, Sand, DesertSand, Gravel, StoneFloor, Cobblestone,
    WhiteMarble, BlackMarble, Wood, DarkWood, Parquet, RedCarpet, BlueCarpet, GreenCarpet, Snow, Ice, Cave, Rock,
    Swamp, Water, DeepWater, Lava, Void, Meadow, Tiles,
};

// Fills the whole image with a ground texture; `variant` changes the details, `phase` animates water and lava.
void paint_ground(Image& img, Ground kind, int variant, int phase);

// Courses of bricks or blocks filling the rectangle.
void paint_masonry(Image& img, int x, int y, int w, int h, Rgb block, Rgb mortar, int block_w, int block_h,
                   std::uint32_t seed);
// Planks running horizontally (or vertically) inside the rectangle.
void paint_planks(Image& img, int x, int y, int w, int h, Rgb wood, bool vertical, std::uint32_t seed);
// A ball lit from the upper left.
void paint_ball(Image& img, float cx, float cy, float r, Rgb c);
// A flame whose shape flickers with the phase.
void paint_flame(Image& img, float cx, float base_y, float height, int phase, std::uint32_t seed);
// A round crown of leaves with a lighter top.
void paint_foliage(Image& img, float cx, float cy, float r, Rgb leaf, std::uint32_t seed);
// A four-pointed sparkle.
void paint_sparkle(Image& img, float cx, float cy, float r, Rgb c);

// The colour of each fluid pattern (index 0 is an empty container).
Rgb fluid_color(int pattern);

}  // namespace kemu::assetgen
