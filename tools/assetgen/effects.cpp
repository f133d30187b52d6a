// Magic effects (short animations on a square) and missiles (drawn in flight, pattern x and y giving the
// direction: x and y of the flight's sign plus one, so (1, 1) is a missile that stands still).

#include <cmath>

#include "assetgen/paint.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {

namespace flag = kemu::dat::flag;

namespace {

// The position of a shape in this list feeds the noise seed in paint_effect, so reordering the
// list changes how the noisy effects look.
enum class Shape { Burst, Ring, Sparkles, Cloud, Bubbles, Rays, Swirl, Hit, Splash, Flames, Bolt, Rise, Notes, Skull };

struct EffectRow {
    const char* name;
    Shape shape;
    Rgb color;
    int phases;
};

// Draws one frame around the centre (16, 16) of a 32 px square. The phase counts from 0, so with 4
// phases t is 0.25, 0.5, 0.75 and 1: the first frame already shows something and the last has full
// size. Bubbles, Swirl, Rise, Sparkles and Notes ignore t and move by the phase alone.
void paint_effect(Image& img, const EffectRow& e, int phase) {
    const float t = (phase + 1.0f) / e.phases;  // grows from small to full over the animation
    const Rgb c = e.color;
    // Colour and shape together give effects of one shape different noise; the blue sparkles get
    // 840 + 510 + 255 + 62 = 1667. The seed stays the same through an animation, so change between
    // frames has to come from the phase.
    const std::uint32_t seed = static_cast<std::uint32_t>(e.color.r * 7 + e.color.g * 3 + e.color.b + static_cast<int>(e.shape) * 31);
    switch (e.shape) {
        case Shape::Burst:
            // The discs go from large and dark to small and bright, since a later one covers the
            // earlier. At t = 1 their radii are 13, 8 and 4, with the eight sparks 13 px from the
            // centre.
            img.disc(16, 16, 4 + 9 * t, c.scaled(0.8f));
            img.disc(16, 16, 2 + 6 * t, c);
            img.disc(16, 16, 1 + 3 * t, c.mixed(colors::white, 0.6f));
            for (int k = 0; k < 8; ++k) img.disc(16 + std::cos(k * pi / 4) * 13 * t, 16 + std::sin(k * pi / 4) * 13 * t, 1.5f, c);
            break;
        case Shape::Ring:
            img.ring(16, 16, 3 + 12 * t, 2, c);
            img.ring(16, 16, 1 + 8 * t, 1, c.mixed(colors::white, 0.5f));
            break;
        case Shape::Sparkles:
            for (int k = 0; k < 5; ++k) {
                // The phase is part of the noise input, so the sparkles jump to new places in each
                // frame instead of drifting.
                const float x = 5 + noise01(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(phase), seed) * 22;
                const float y = 5 + noise01(static_cast<std::uint32_t>(k + 9), static_cast<std::uint32_t>(phase), seed) * 22;
                paint_sparkle(img, x, y, 2 + (k + phase) % 3, c);
            }
            break;
        case Shape::Cloud:
            // A step of 1.05 is close to a sixth of a turn, which spreads the six puffs evenly
            // round the centre.
            for (int k = 0; k < 6; ++k)
                img.disc(16 + std::cos(k * 1.05f) * 7 * t, 16 + std::sin(k * 1.05f) * 6 * t, 3 + 3 * t, c.scaled(0.8f + 0.05f * k));
            break;
        case Shape::Bubbles:
            // Bubbles climb 6 px a phase and start again at y = 28 after 24 px. The k * 5 staggers
            // them: at phase 0 the last one has offset 25, wraps to 1 and sits at y = 27.
            for (int k = 0; k < 6; ++k) img.ring(6 + k * 4.0f, 28 - std::fmod(k * 5 + phase * 6.0f, 24.0f), 1.5f + (k % 2), 1, c);
            break;
        case Shape::Rays:
            for (int k = 0; k < 8; ++k) {
                const float a = k * pi / 4 + phase * 0.2f;
                // The inner end stays 3 px from the centre while the outer one grows with t, so in
                // the first of 4 phases a ray runs from 3 to 3.5 px and is little more than a dot.
                img.line(16 + std::cos(a) * 3, 16 + std::sin(a) * 3, 16 + std::cos(a) * 14 * t, 16 + std::sin(a) * 14 * t, 1.5f, c);
            }
            img.disc(16, 16, 3, c.mixed(colors::white, 0.6f));
            break;
        case Shape::Swirl:
            // Each step turns half a radian and moves 0.55 px outwards, which makes nearly two
            // turns and ends about 12.7 px from the centre. The phase only rotates the whole
            // spiral.
            for (int s = 0; s < 24; ++s) {
                const float a = s * 0.5f + phase * 0.9f;
                img.disc(16 + std::cos(a) * s * 0.55f, 16 + std::sin(a) * s * 0.55f, 1.4f, c.scaled(0.7f + s * 0.015f));
            }
            break;
        case Shape::Hit:
            // The bases stay put and the tips move outwards: over 3 phases the upper tip goes from
            // y = 6.7 to 5.3 to 4.
            img.triangle(16, 4 + 4 * (1 - t), 12, 16, 20, 16, c);
            img.triangle(16, 28 - 4 * (1 - t), 12, 16, 20, 16, c);
            img.triangle(4 + 4 * (1 - t), 16, 16, 12, 16, 20, c);
            img.triangle(28 - 4 * (1 - t), 16, 16, 12, 16, 20, c);
            img.disc(16, 16, 3, colors::white);
            break;
        case Shape::Splash:
            img.ellipse(16, 22, 4 + 6 * t, 2 + 3 * t, c);
            // The sine's argument runs from 0.3 to 2.8, below pi, so it stays positive and the
            // drops always fly above y = 18.
            for (int k = 0; k < 6; ++k) img.disc(16 + std::cos(k * 1.05f) * 10 * t, 18 - std::sin(k * 0.5f + 0.3f) * 12 * t, 1.5f, c);
            break;
        case Shape::Flames:
            // Both phase and seed are shifted by k, so that the three flames do not flicker in
            // step.
            for (int k = 0; k < 3; ++k) paint_flame(img, 8 + k * 8.0f, 28, 10 + 10 * t, phase + k, seed + static_cast<std::uint32_t>(k));
            break;
        case Shape::Bolt: {
            // Seven segments of 4.5 px lead from the top edge to y = 31.5. Each starts where the
            // last one ended, and x is kept after the loop to place the glow where the bolt
            // strikes.
            float x = 16, y = 0;
            for (int s = 0; s < 7; ++s) {
                const float nx = 16 + (noise01(static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(phase), seed) - 0.5f) * 16;
                img.line(x, y, nx, y + 4.5f, 2, c);
                x = nx, y += 4.5f;
            }
            img.disc(x, 30, 3 * t + 1, c.mixed(colors::white, 0.5f));
            break;
        }
        case Shape::Rise:
            for (int k = 0; k < 5; ++k) {
                // Crosses climb 8 px a phase and wrap after 26 px, so y stays above 2 and at most
                // 28.
                const float x = 6 + k * 5.0f, y = 28 - std::fmod(k * 7 + phase * 8.0f, 26.0f);
                img.rect(static_cast<int>(x) - 1, static_cast<int>(y) - 3, 3, 7, c);
                img.rect(static_cast<int>(x) - 3, static_cast<int>(y) - 1, 7, 3, c);
            }
            break;
        case Shape::Notes:
            for (int k = 0; k < 3; ++k) {
                const float x = 8 + k * 8.0f, y = 24 - std::fmod(k * 6 + phase * 5.0f, 18.0f);
                img.ellipse(x, y, 2.5f, 2, c);
                img.line(x + 2, y, x + 2, y - 7, 1, c);
                img.line(x + 2, y - 7, x + 5, y - 5, 1, c);
            }
            break;
        case Shape::Skull:
            img.disc(16, 14, 7 * t + 2, c);
            img.rect(12, 18, 9, static_cast<int>(4 * t) + 1, c);
            // The eyes come after head and jaw, which would otherwise cover them.
            img.disc(13, 14, 1.6f * t + 0.5f, colors::black), img.disc(19, 14, 1.6f * t + 0.5f, colors::black);
            break;
    }
    // Has to follow the switch, because it works on the finished shape.
    img.outline(0.65f);
}

}  // namespace

void add_effects(Content& c) {
    const EffectRow effects[] = {
        {"blood hit", Shape::Splash, Rgb{190, 20, 20}, 3},
        {"blocked hit", Shape::Hit, colors::silver, 3},
        {"puff of smoke", Shape::Cloud, Rgb{170, 170, 170}, 4},
        {"blue sparkles", Shape::Sparkles, Rgb{120, 170, 255}, 4},
        {"explosion", Shape::Burst, Rgb{250, 120, 30}, 5},
        {"fire burst", Shape::Flames, Rgb{250, 110, 30}, 4},
        {"yellow rings", Shape::Ring, Rgb{250, 220, 60}, 4},
        {"green rings", Shape::Ring, Rgb{80, 220, 90}, 4},
        {"poison cloud", Shape::Cloud, Rgb{90, 200, 50}, 4},
        {"energy strike", Shape::Bolt, Rgb{130, 200, 255}, 3},
        {"ice burst", Shape::Rays, Rgb{180, 230, 255}, 4},
        {"holy light", Shape::Rays, Rgb{255, 250, 190}, 4},
        {"death cloud", Shape::Skull, Rgb{200, 190, 230}, 4},
        {"teleport", Shape::Swirl, Rgb{170, 110, 250}, 5},
        {"water splash", Shape::Splash, Rgb{80, 140, 240}, 3},
        {"bubbles", Shape::Bubbles, Rgb{150, 200, 250}, 4},
        {"healing", Shape::Rise, Rgb{80, 240, 120}, 4},
        {"mana", Shape::Rise, Rgb{90, 120, 250}, 4},
        {"red sparkles", Shape::Sparkles, Rgb{250, 80, 80}, 4},
        {"gold sparkles", Shape::Sparkles, colors::gold, 4},
        {"dust", Shape::Cloud, Rgb{190, 160, 110}, 3},
        {"stun", Shape::Ring, Rgb{250, 250, 250}, 3},
        {"purple burst", Shape::Burst, Rgb{190, 90, 230}, 4},
        {"green burst", Shape::Burst, Rgb{90, 220, 90}, 4},
        {"lightning", Shape::Bolt, Rgb{250, 250, 160}, 3},
        {"snowflakes", Shape::Sparkles, colors::white, 4},
        {"music", Shape::Notes, Rgb{250, 120, 200}, 4},
        {"fireworks", Shape::Burst, Rgb{250, 60, 160}, 5},
        {"dark swirl", Shape::Swirl, Rgb{70, 60, 90}, 4},
        {"earth spikes", Shape::Hit, Rgb{140, 110, 80}, 3},
    };
    for (const auto& e : effects) {
        // The painter takes a copy of the row, as the table is local to this function.
        ThingDef& t = c.effect(e.name, Dims{.phases = static_cast<std::uint8_t>(e.phases)},
                               [e](Image& img, const Frame& f) { paint_effect(img, e, f.phase); });
        t.set(flag::top_effect);
        // Bursts, flames and bolts also light their surroundings. The flag has to go with the two
        // values, since encode_flags writes a payload only for a bit that is set.
        if (e.shape == Shape::Burst || e.shape == Shape::Flames || e.shape == Shape::Bolt) {
            t.set(flag::light);
            t.light_level = 3, t.light_color = 215;
        }
        // Tested at the end of the pass, so the small set still gets the first effect.
        if (c.small()) return;
    }
}

void add_missiles(Content& c) {
    enum class Kind { Arrow, Bolt, Spear, Ball, Shard, Stone, Star };
    struct MissileRow {
        const char* name;
        Kind kind;
        Rgb color;
    };
    const MissileRow missiles[] = {
        {"arrow", Kind::Arrow, colors::iron},           {"bolt", Kind::Bolt, Rgb{90, 90, 100}},
        {"spear", Kind::Spear, colors::silver},         {"fireball", Kind::Ball, Rgb{250, 110, 30}},
        {"energy ball", Kind::Ball, Rgb{120, 190, 255}}, {"ice shard", Kind::Shard, Rgb{180, 230, 255}},
        {"poison ball", Kind::Ball, Rgb{90, 200, 50}},  {"stone", Kind::Stone, Rgb{140, 136, 130}},
        {"throwing star", Kind::Star, colors::iron},    {"holy orb", Kind::Ball, Rgb{255, 250, 190}},
    };
    for (const auto& m : missiles) {
        c.missile(m.name, Dims{.px = 3, .py = 3}, [m](Image& img, const Frame& f) {
            // Pattern indices 0 to 2 become -1 to 1. For (2, 0) this gives (1, -1), which is
            // divided by its length 1.41 to point up and to the right at the same reach as a
            // straight shot.
            const float dx = static_cast<float>(f.x - 1), dy = static_cast<float>(f.y - 1);
            const float len = std::hypot(dx, dy);
            // A missile standing still points up.
            const float ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : -1;
            // The flight direction turned by a quarter, used for widths: a missile pointing up,
            // (0, -1), gets (1, 0).
            const float px = -uy, py = ux;
            switch (m.kind) {
                case Kind::Arrow:
                case Kind::Bolt:
                case Kind::Spear: {
                    const float l = m.kind == Kind::Spear ? 13 : (m.kind == Kind::Bolt ? 8 : 10);
                    img.line(16 - ux * l, 16 - uy * l, 16 + ux * l, 16 + uy * l, m.kind == Kind::Spear ? 2 : 1, colors::wood);
                    const float tx = 16 + ux * l, ty = 16 + uy * l;
                    img.triangle(tx + ux * 4, ty + uy * 4, tx + px * 2.5f, ty + py * 2.5f, tx - px * 2.5f, ty - py * 2.5f, m.color);
                    // Two feathers run from 2 px beside the tail to a point 3 px further up the
                    // shaft. The comma joins both calls into the single statement the if governs.
                    if (m.kind == Kind::Arrow)
                        img.line(16 - ux * l + px * 2, 16 - uy * l + py * 2, 16 - ux * (l - 3) , 16 - uy * (l - 3), 1, colors::white),
                        img.line(16 - ux * l - px * 2, 16 - uy * l - py * 2, 16 - ux * (l - 3), 16 - uy * (l - 3), 1, colors::white);
                    break;
                }
                case Kind::Ball:
                    // The trail shrinks and darkens behind the ball, the last disc being 10 px
                    // back. It is drawn first so that the ball covers its start.
                    for (int k = 1; k <= 4; ++k) img.disc(16 - ux * k * 2.5f, 16 - uy * k * 2.5f, 4.0f - k * 0.7f, m.color.scaled(1.0f - k * 0.12f));
                    paint_ball(img, 16, 16, 4.5f, m.color);
                    break;
                case Kind::Shard:
                    // Two triangles share the long axis from tip to tail; the darker second one
                    // makes the shard look faceted.
                    img.triangle(16 + ux * 8, 16 + uy * 8, 16 + px * 3, 16 + py * 3, 16 - ux * 6, 16 - uy * 6, m.color);
                    img.triangle(16 + ux * 8, 16 + uy * 8, 16 - px * 3, 16 - py * 3, 16 - ux * 6, 16 - uy * 6, m.color.scaled(0.8f));
                    break;
                case Kind::Stone:
                    // The direction is not used here, so all nine pictures are the same.
                    img.ellipse(16, 16, 4, 3.5f, m.color);
                    img.set(15, 15, m.color.scaled(1.3f));
                    break;
                case Kind::Star:
                    for (int k = 0; k < 4; ++k) {
                        // The turn depends on the sum of the indices, so (0, 2), (1, 1) and (2, 0)
                        // share one angle of 0.6.
                        const float a = k * pi / 2 + (f.x + f.y) * 0.3f;
                        img.triangle(16 - std::sin(a) * 2, 16 + std::cos(a) * 2, 16 + std::sin(a) * 2, 16 - std::cos(a) * 2,
                                     16 + std::cos(a) * 7, 16 + std::sin(a) * 7, m.color);
                    }
                    break;
            }
            img.outline(0.6f);
        });
        if (c.small()) return;
    }
}

}  // namespace kemu::assetgen
