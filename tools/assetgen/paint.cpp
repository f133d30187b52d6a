/*
 * Paints ground tiles and reusable pieces such as masonry, planks, flames and leaves into an image
 * owned by the caller. Scattered detail comes from hash3 and noise01, fed with a loop index, a
 * small number that separates one use from another, and a seed; nothing is kept between calls
 * here. paint_ground derives its seed from the ground kind and variant and passes it to the local
 * helpers, while the shared painters take a seed from their caller or need none. Later strokes
 * cover earlier ones, so the order of calls within a painter is part of the picture. The ground
 * painters assume a tile of 32 by 32 pixels.
 */
#include "assetgen/paint.hpp"

#include <array>
#include <cmath>

namespace kemu::assetgen {

namespace {


// The enumerator's number goes into the seed, so reordering Ground changes how the tiles look. The
// phase is left out on purpose of a steady layout: the frames of one tile share their seed.
std::uint32_t seed_of(Ground kind, int variant) {
    return static_cast<std::uint32_t>(static_cast<int>(kind) * 977 + variant * 131 + 17);
}

// The constants 1 and 2 give x and y separate values for the same i. The image must not be empty,
// since its width and height are divisors. A speck of size 2 may start on the last row or column
// and reach past the edge.
void speckle(Image& img, int count, Rgb c, std::uint32_t seed, int size = 1) {
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 1, seed) % static_cast<std::uint32_t>(img.width()));
        const int y = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 2, seed) % static_cast<std::uint32_t>(img.height()));
        img.rect(x, y, size, size, c);
    }
}

// Each blade is two pixels high, and every third one gets a third pixel bent to the right. Light
// and dark blades alternate, so 60 blades give 30 of each.
void blades(Image& img, Rgb base, int count, std::uint32_t seed) {
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 3, seed) % 32u);
        const int y = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 4, seed) % 32u);
        const Rgb c = (i % 2) ? base.scaled(1.3f) : base.scaled(0.7f);
        img.set(x, y, c);
        img.set(x, y - 1, c);
        if (i % 3 == 0) img.set(x + 1, y - 2, c);
    }
}

void waves(Image& img, Rgb base, int phase, std::uint32_t seed) {
    img.fill(base);
    img.grain(0, 0, 32, 32, 0.06f, seed);
    for (int i = 0; i < 9; ++i) {
        // Gives rows 1 to 30, so the crest ends one row lower still fit on row 31.
        const int y = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 5, seed) % 30u) + 1;
        // Each phase moves the crests 2 pixels to the right. The seed does not change, so the rows
        // and the grain stay still.
        const int x0 = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 6, seed) % 32u) + phase * 2;
        for (int k = 0; k < 7; ++k) {
            const int dy = (k == 0 || k == 6) ? 1 : 0;
            // The column wraps, so a crest leaving on the right continues on the left: start 29
            // covers 29, 30, 31, 0, 1, 2 and 3.
            img.set((x0 + k) % 32, y + dy, base.scaled(1.45f));
        }
    }
}

void carpet(Image& img, Rgb c, std::uint32_t seed) {
    img.fill(c);
    img.grain(0, 0, 32, 32, 0.05f, seed);
    for (int cy = 8; cy < 32; cy += 16)
        for (int cx = 8; cx < 32; cx += 16) {
            // Draws the four sides of a diamond at once: d columns out, 4 - d rows up or down. The
            // corners lie 4 pixels from the centre, and the centres are at 8 and 24.
            for (int d = 0; d < 5; ++d) {
                img.set(cx - d, cy - (4 - d), c.scaled(1.5f));
                img.set(cx + d, cy - (4 - d), c.scaled(1.5f));
                img.set(cx - d, cy + (4 - d), c.scaled(1.5f));
                img.set(cx + d, cy + (4 - d), c.scaled(1.5f));
            }
            img.set(cx, cy, colors::gold);
        }
}

void marble(Image& img, Rgb base, Rgb vein, std::uint32_t seed) {
    img.fill(base);
    img.grain(0, 0, 32, 32, 0.04f, seed);
    for (int i = 0; i < 3; ++i) {
        float x = noise01(static_cast<std::uint32_t>(i), 1, seed) * 32, y = 0;
        // A vein goes from top to bottom in 8 pieces of 4 rows. Each piece starts where the last
        // one ended, so the line has no gaps while it drifts sideways.
        while (y < 32) {
            const float nx = x + (noise01(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(y), seed) - 0.5f) * 6;
            img.line(x, y, nx, y + 4, 1, vein);
            x = nx, y += 4;
        }
    }
    // Slab joints.
    img.rect(0, 31, 32, 1, base.scaled(0.8f));
    // Joints are drawn only on the bottom and right edges. The neighbouring tiles supply the other
    // two, which keeps a joint one pixel wide.
    img.rect(31, 0, 1, 32, base.scaled(0.8f));
}

}  // namespace

// Only water, deep water and lava use the phase; the other kinds look the same in each one. There
// is no default case, so a kind without a case would leave the image as it was.
void paint_ground(Image& img, Ground kind, int variant, int phase) {
    const std::uint32_t seed = seed_of(kind, variant);
    switch (kind) {
        case Ground::Grass:
        case Ground::DarkGrass:
        case Ground::DryGrass:
        case Ground::JungleGrass:
        case Ground::Meadow: {
            const Rgb base = kind == Ground::DarkGrass     ? Rgb{48, 102, 40}
                             : kind == Ground::DryGrass    ? Rgb{150, 150, 70}
                             : kind == Ground::JungleGrass ? Rgb{40, 128, 60}
                                                           : colors::grass;
            img.fill(base);
            img.grain(0, 0, 32, 32, 0.12f, seed);
            blades(img, base, 60, seed);
            if (kind == Ground::Meadow) {
                const Rgb petals[] = {{236, 60, 60}, {250, 220, 60}, {240, 240, 250}, {170, 90, 220}};
                for (int i = 0; i < 7; ++i) {
                    // Positions run from 1 to 30, so the petals one pixel to each side stay within
                    // 0 to 31.
                    const int x = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 9, seed) % 30u) + 1;
                    const int y = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 10, seed) % 30u) + 1;
                    const Rgb p = petals[hash3(static_cast<std::uint32_t>(i), 11, seed) % 4u];
                    img.set(x - 1, y, p), img.set(x + 1, y, p), img.set(x, y - 1, p), img.set(x, y + 1, p);
                    img.set(x, y, colors::gold);
                }
            }
            break;
        }
        case Ground::Dirt:
        case Ground::Mud:
            img.fill(kind == Ground::Mud ? Rgb{88, 66, 44} : colors::dirt);
            img.grain(0, 0, 32, 32, 0.15f, seed);
            speckle(img, 8, Rgb{140, 130, 116}, seed);
            // The seed is raised by one because the same seed would put these 2 by 2 spots on top
            // of the first stones.
            speckle(img, 6, colors::dirt.scaled(0.6f), seed + 1, 2);
            break;
        case Ground::Sand:
        case Ground::DesertSand:
            img.fill(kind == Ground::DesertSand ? Rgb{230, 176, 110} : colors::sand);
            img.grain(0, 0, 32, 32, 0.07f, seed);
            speckle(img, 20, colors::sand.scaled(0.8f), seed);
            break;
        case Ground::Gravel:
            img.fill(Rgb{110, 100, 88});
            for (int i = 0; i < 30; ++i) {
                const float x = noise01(static_cast<std::uint32_t>(i), 1, seed) * 32;
                const float y = noise01(static_cast<std::uint32_t>(i), 2, seed) * 32;
                img.disc(x, y, 1.6f, Rgb{150, 144, 136}.scaled(0.8f + noise01(static_cast<std::uint32_t>(i), 3, seed) * 0.4f));
            }
            break;
        case Ground::StoneFloor:
            img.fill(colors::stone);
            img.grain(0, 0, 32, 32, 0.08f, seed);
            // Lines at 0 and 16 give four slabs of 15 clear pixels each. The next tile's line at 0
            // closes the right and bottom edges.
            for (int i = 0; i < 32; i += 16) img.rect(0, i, 32, 1, colors::dark_stone), img.rect(i, 0, 1, 32, colors::dark_stone);
            break;
        case Ground::Cobblestone:
            img.fill(Rgb{70, 66, 60});
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) {
                    // Odd rows are shifted by 4, half the spacing of 8, so the stones sit between
                    // those of the row above.
                    const float x = col * 8 + 4 + (row % 2) * 4 + noise01(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), seed);
                    // Swapping row and column and raising the seed keeps a stone's brightness
                    // apart from its sideways shift.
                    img.ellipse(x, row * 8 + 4.0f, 3.6f, 3.2f, colors::stone.scaled(0.85f + noise01(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), seed + 1) * 0.35f));
                }
            img.grain(0, 0, 32, 32, 0.06f, seed);
            break;
        case Ground::WhiteMarble: marble(img, Rgb{226, 224, 218}, Rgb{176, 172, 170}, seed); break;
        case Ground::BlackMarble: marble(img, Rgb{44, 44, 50}, Rgb{98, 98, 110}, seed); break;
        case Ground::Wood: paint_planks(img, 0, 0, 32, 32, colors::wood, false, seed); break;
        case Ground::DarkWood: paint_planks(img, 0, 0, 32, 32, colors::dark_wood, false, seed); break;
        case Ground::Parquet:
            // Direction and shade change together like a chessboard: block (0, 0) is vertical and
            // darker, block (8, 0) horizontal and in full colour. The seed differs for each of the
            // 16 blocks, so they do not repeat.
            for (int by = 0; by < 32; by += 8)
                for (int bx = 0; bx < 32; bx += 8)
                    paint_planks(img, bx, by, 8, 8, colors::wood.scaled(((bx + by) / 8) % 2 ? 1.0f : 0.85f),
                                 ((bx + by) / 8) % 2 == 0, seed + static_cast<std::uint32_t>(bx * 7 + by));
            break;
        case Ground::RedCarpet: carpet(img, Rgb{150, 30, 36}, seed); break;
        case Ground::BlueCarpet: carpet(img, Rgb{40, 56, 140}, seed); break;
        case Ground::GreenCarpet: carpet(img, Rgb{36, 110, 60}, seed); break;
        case Ground::Snow:
            img.fill(colors::snow);
            img.grain(0, 0, 32, 32, 0.04f, seed);
            speckle(img, 10, Rgb{200, 214, 236}, seed);
            break;
        case Ground::Ice:
            img.fill(Rgb{170, 216, 236});
            img.grain(0, 0, 32, 32, 0.04f, seed);
            img.line(3, 5, 14, 12, 1, Rgb{230, 246, 255});
            img.line(14, 12, 12, 24, 1, Rgb{230, 246, 255});
            img.line(14, 12, 28, 16, 1, Rgb{230, 246, 255});
            break;
        case Ground::Cave:
            img.fill(Rgb{82, 66, 52});
            img.grain(0, 0, 32, 32, 0.18f, seed);
            speckle(img, 6, Rgb{58, 46, 36}, seed, 2);
            break;
        case Ground::Rock:
            img.fill(Rgb{96, 92, 88});
            img.grain(0, 0, 32, 32, 0.15f, seed);
            img.line(2, 20, 12, 24, 1, Rgb{60, 58, 56});
            img.line(12, 24, 18, 30, 1, Rgb{60, 58, 56});
            break;
        case Ground::Swamp:
            img.fill(Rgb{70, 86, 44});
            img.grain(0, 0, 32, 32, 0.12f, seed);
            // The variant also moves the two pools, by 3 columns and 2 rows a step, on top of
            // changing the grain.
            img.ellipse(10 + variant * 3.0f, 12, 6, 3, Rgb{40, 60, 40});
            img.ellipse(22, 24 - variant * 2.0f, 5, 2.5f, Rgb{40, 60, 40});
            break;
        case Ground::Water: waves(img, colors::water, phase, seed); break;
        case Ground::DeepWater: waves(img, Rgb{24, 56, 128}, phase, seed); break;
        case Ground::Lava:
            img.fill(colors::lava);
            // The phase goes into the grain only, so the surface flickers while the crusts below
            // keep their places.
            img.grain(0, 0, 32, 32, 0.1f, seed + static_cast<std::uint32_t>(phase));
            for (int i = 0; i < 5; ++i) {
                const float x = noise01(static_cast<std::uint32_t>(i), 1, seed) * 32;
                const float y = noise01(static_cast<std::uint32_t>(i), 2, seed) * 32;
                img.ellipse(x, y, 4, 2.5f, Rgb{110, 40, 20});
                // The bright spots move 3 pixels per phase and wrap at the edge: x 25 in phase 1
                // gives 38, which becomes 6.
                img.disc(std::fmod(x + 10 + phase * 3, 32.0f), std::fmod(y + 16, 32.0f), 1.5f, Rgb{255, 230, 90});
            }
            break;
        case Ground::Void: img.fill(colors::black); break;
        case Ground::Tiles:
            for (int by = 0; by < 32; by += 8)
                for (int bx = 0; bx < 32; bx += 8)
                    img.rect(bx, by, 8, 8, ((bx + by) / 8) % 2 ? Rgb{210, 196, 160} : Rgb{130, 90, 60});
            img.grain(0, 0, 32, 32, 0.05f, seed);
            break;
    }
}

void paint_masonry(Image& img, int x, int y, int w, int h, Rgb block, Rgb mortar, int block_w, int block_h,
                   std::uint32_t seed) {
    img.rect(x, y, w, h, mortar);
    // Both block_w and block_h must be above zero, or these loops would never end.
    for (int row = 0; row * block_h < h; ++row) {
        const int offset = (row % 2) * (block_w / 2);
        for (int bx = -offset; bx < w; bx += block_w) {
            // Blocks are one pixel short of their spacing, which leaves the mortar visible as
            // joints. On odd rows the first block starts left of the area and is cut: with width 8
            // it runs from -4 to 3, so 3 pixels remain.
            const int x0 = std::max(bx, 0), x1 = std::min(bx + block_w - 1, w);
            const int y0 = row * block_h, y1 = std::min(y0 + block_h - 1, h);
            // Skips pieces with nothing left after cutting, such as a strip that holds only
            // mortar.
            if (x1 <= x0 || y1 <= y0) continue;
            // bx is negative at the start of odd rows, and adding 64 keeps the coordinate from
            // going below zero while half a block is at most 64.
            const float f = 0.85f + noise01(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(bx + 64), seed) * 0.3f;
            img.rect(x + x0, y + y0, x1 - x0, y1 - y0, block.scaled(f));
        }
    }
    img.grain(x, y, w, h, 0.06f, seed);
}

void paint_planks(Image& img, int x, int y, int w, int h, Rgb wood, bool vertical, std::uint32_t seed) {
    img.rect(x, y, w, h, wood);
    const int span = vertical ? w : h;
    // Planks are 4 pixels across, the last of them a dark seam. The width or height across the
    // planks should be a multiple of 4, or the last plank passes the edge of the area.
    for (int i = 0; i < span; i += 4) {
        const float f = 0.85f + noise01(static_cast<std::uint32_t>(i), 0, seed) * 0.3f;
        if (vertical) {
            img.rect(x + i, y, 4, h, wood.scaled(f));
            img.rect(x + i + 3, y, 1, h, wood.scaled(0.6f));
        } else {
            img.rect(x, y + i, w, 4, wood.scaled(f));
            img.rect(x, y + i + 3, w, 1, wood.scaled(0.6f));
            // Only horizontal planks get an end joint, one for each plank. The maximum with 1
            // avoids a division by zero for an empty width, and the joint is 3 high because the
            // fourth row is already the seam.
            const int joint = static_cast<int>(hash3(static_cast<std::uint32_t>(i), 1, seed) % static_cast<std::uint32_t>(std::max(w, 1)));
            img.rect(x + joint, y + i, 1, 3, wood.scaled(0.6f));
        }
    }
    img.grain(x, y, w, h, 0.05f, seed);
}

void paint_ball(Image& img, float cx, float cy, float r, Rgb c) {
    // Three discs from dark to light, each smaller and further to the upper left, make the ball
    // look lit from there. The highlight is at least 0.8 wide in radius, so a ball of radius 2.2
    // still shows one instead of 0.55.
    img.disc(cx, cy, r, c.scaled(0.7f));
    img.disc(cx - r * 0.15f, cy - r * 0.15f, r * 0.8f, c);
    img.disc(cx - r * 0.35f, cy - r * 0.35f, std::max(r * 0.25f, 0.8f), c.mixed(colors::white, 0.6f));
}

// The middle tone is the flame colour torches are recoloured by (red of 240 or more, blue below 21).
void paint_flame(Image& img, float cx, float base_y, float height, int phase, std::uint32_t seed) {
    // The phase changes only this sway, so the base stands still and the tip moves. Subtracting
    // 0.5 lets it lean either way.
    const float sway = (noise01(static_cast<std::uint32_t>(phase), 1, seed) - 0.5f) * height * 0.25f;
    const float w = height * 0.38f;
    img.triangle(cx - w, base_y, cx + w, base_y, cx + sway, base_y - height, Rgb{220, 60, 20});
    img.ellipse(cx, base_y - w * 0.6f, w, w * 0.8f, Rgb{220, 60, 20});
    img.triangle(cx - w * 0.6f, base_y, cx + w * 0.6f, base_y, cx + sway * 0.7f, base_y - height * 0.7f, Rgb{250, 150, 16});
    // The inner layers are lower and sway less, 0.7 and 0.4 of the outer one, so they stay inside
    // it as the flame leans.
    img.triangle(cx - w * 0.3f, base_y, cx + w * 0.3f, base_y, cx + sway * 0.4f, base_y - height * 0.4f, Rgb{255, 236, 120});
}

void paint_foliage(Image& img, float cx, float cy, float r, Rgb leaf, std::uint32_t seed) {
    // Nine darker discs, 40 degrees apart, form an uneven rim. The plain middle and the light spot
    // must come after them, as the rim discs reach inwards.
    for (int i = 0; i < 9; ++i) {
        const float a = i * 2 * 3.14159265f / 9;
        img.disc(cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.5f, r * 0.5f, leaf.scaled(0.75f));
    }
    img.disc(cx, cy, r * 0.7f, leaf);
    img.disc(cx - r * 0.25f, cy - r * 0.3f, r * 0.35f, leaf.scaled(1.25f));
    // The rim reaches about 1.05 * r sideways, so the grain covers a box 2 pixels larger than r on
    // each side. It comes last to roughen all three tones.
    img.grain(static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(2 * r + 4),
              static_cast<int>(2 * r + 4), 0.18f, seed);
}

void paint_sparkle(Image& img, float cx, float cy, float r, Rgb c) {
    img.line(cx - r, cy, cx + r, cy, 1, c);
    img.line(cx, cy - r, cx, cy + r, 1, c);
    // The slanted arms are 0.4 as long as the straight ones, which gives a star with four long
    // points.
    img.line(cx - r * 0.4f, cy - r * 0.4f, cx + r * 0.4f, cy + r * 0.4f, 1, c);
    img.line(cx - r * 0.4f, cy + r * 0.4f, cx + r * 0.4f, cy - r * 0.4f, 1, c);
    img.set(static_cast<int>(cx), static_cast<int>(cy), colors::white);
}

Rgb fluid_color(int pattern) {
    static constexpr std::array<Rgb, 8> table{{
        {0, 0, 0},        // empty
        {60, 110, 230},   // water
        {150, 40, 200},   // mana
        {150, 100, 40},   // beer
        {240, 240, 230},  // milk
        {230, 170, 30},   // oil
        {80, 170, 40},    // slime
        {160, 24, 24},    // blood (the pattern of the second fluid kind)
    }};
    // The table order is the fluid pattern number. Larger numbers wrap around, so 9 gives the
    // colour of 1, and the index stays inside the table.
    return table[static_cast<std::size_t>(pattern) % table.size()];
}

}  // namespace kemu::assetgen
