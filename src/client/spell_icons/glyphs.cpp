// The twenty symbols, each a union of strokes, discs, rings and filled polygons in its own unit square
// (u to the right, v downwards, both 0..1).

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "client/spell_icons/spell_icons.hpp"

namespace vandel::spell_icons {
namespace {

// A point of the unit square. The shapes below return a distance in the same units: negative
// inside, zero on the edge, positive outside.
struct P {
    float x, y;
};

// Distance to the segment a-b, minus half the stroke width.
float stroke(P p, P a, P b, float half_width) {
    const float px = p.x - a.x, py = p.y - a.y;
    const float bx = b.x - a.x, by = b.y - a.y;
    // Position of the nearest point along the segment, 0 at a and 1 at b; the clamp gives the
    // stroke round ends. The points must differ, or this divides by zero.
    const float t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return length(px - bx * t, py - by * t) - half_width;
}

float disc(P p, P c, float r) { return length(p.x - c.x, p.y - c.y) - r; }

float ring(P p, P c, float r, float half_width) { return std::fabs(length(p.x - c.x, p.y - c.y) - r) - half_width; }

// Signed distance to a closed polygon; inside by the even-odd rule, so a self-crossing outline
// (a pentagram) leaves its centre open.
float polygon(P p, std::initializer_list<P> points) {
    const P* v = points.begin();
    const std::size_t n = points.size();
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included and the list must
    // not repeat its first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        best = std::min(best, stroke(p, v[j], v[i], 0.0f));
        // True for an edge that crosses the height of p. A level edge never passes, which keeps
        // the divisor below from being zero.
        if ((v[i].y > p.y) != (v[j].y > p.y)) {
            const float cross_x = v[j].x + (p.y - v[j].y) * (v[i].x - v[j].x) / (v[i].y - v[j].y);
            // Counts the crossings to the right of p; an odd number means inside.
            if (p.x < cross_x) inside = !inside;
        }
    }
    // For a box from (0.08, 0.14) to (0.46, 0.34), the point (0.27, 0.24) has one crossing to its
    // right and its nearest edge 0.10 away, giving -0.10.
    return inside ? -best : best;
}

// The smallest distance wins, so a point is inside as soon as one part covers it. Parts can add
// area but never cut it away. The list must not be empty.
float unite(std::initializer_list<float> parts) { return std::min(parts); }

// The dip at (0.38, 0.50) splits a small tongue off the left side; the second polygon overlaps the
// right edge as another.
float fire(P p) {
    return unite({polygon(p, {{0.50f, 0.06f}, {0.64f, 0.28f}, {0.78f, 0.52f}, {0.78f, 0.74f}, {0.64f, 0.90f},
                              {0.50f, 0.94f}, {0.36f, 0.90f}, {0.22f, 0.74f}, {0.22f, 0.52f}, {0.32f, 0.36f},
                              {0.38f, 0.50f}, {0.44f, 0.30f}}),
                  polygon(p, {{0.70f, 0.22f}, {0.80f, 0.44f}, {0.70f, 0.50f}})});
}

float energy(P p) {
    return polygon(p, {{0.60f, 0.04f}, {0.24f, 0.56f}, {0.47f, 0.56f}, {0.36f, 0.96f}, {0.78f, 0.40f},
                       {0.54f, 0.40f}, {0.70f, 0.04f}});
}

float ice(P p) {
    const P c{0.5f, 0.5f};
    float d = disc(p, c, 0.07f);
    for (int k = 0; k < 6; ++k) {
        // Steps of a sixth of a turn, in radians, give six arms.
        const float a = static_cast<float>(k) * 1.0471976f;
        const float ca = std::cos(a), sa = std::sin(a);
        const P tip{c.x + 0.42f * ca, c.y + 0.42f * sa};
        const P mid{c.x + 0.26f * ca, c.y + 0.26f * sa};
        d = std::min(d, stroke(p, c, tip, 0.04f));
        // Two short twigs on each arm, at 45 degrees to it.
        for (float turn : {0.7853982f, -0.7853982f}) {
            const P twig{mid.x + 0.12f * std::cos(a + turn), mid.y + 0.12f * std::sin(a + turn)};
            d = std::min(d, stroke(p, mid, twig, 0.03f));
        }
    }
    return d;
}

float earth(P p) {
    // A drop: a round belly under a pointed top.
    return unite({disc(p, {0.5f, 0.64f}, 0.26f), polygon(p, {{0.5f, 0.06f}, {0.755f, 0.58f}, {0.245f, 0.58f}})});
}

// The two strokes cross at (0.5, 0.83), within the jaw, and show where they reach past it.
float death(P p) {
    // A skull: the cranium and a narrower jaw with teeth notches left as strokes below.
    return unite({disc(p, {0.5f, 0.42f}, 0.32f),
                  polygon(p, {{0.32f, 0.60f}, {0.68f, 0.60f}, {0.64f, 0.88f}, {0.36f, 0.88f}}),
                  stroke(p, {0.22f, 0.96f}, {0.78f, 0.70f}, 0.035f), stroke(p, {0.22f, 0.70f}, {0.78f, 0.96f}, 0.035f)});
}

// The ring is centred where the two bars cross, not in the middle of the square.
float holy(P p) {
    return unite({stroke(p, {0.5f, 0.10f}, {0.5f, 0.92f}, 0.07f), stroke(p, {0.24f, 0.36f}, {0.76f, 0.36f}, 0.07f),
                  ring(p, {0.5f, 0.36f}, 0.20f, 0.035f)});
}

// The blade points up and right; the first stroke is the guard at a right angle to it, then come
// grip and pommel.
float sword(P p) {
    return unite({polygon(p, {{0.86f, 0.10f}, {0.80f, 0.26f}, {0.38f, 0.68f}, {0.32f, 0.62f}, {0.74f, 0.20f}}),
                  stroke(p, {0.22f, 0.56f}, {0.44f, 0.78f}, 0.05f), stroke(p, {0.34f, 0.66f}, {0.14f, 0.86f}, 0.05f),
                  disc(p, {0.12f, 0.88f}, 0.06f)});
}

// The shaft ends a little inside the head, past the middle of its base at (0.69, 0.31), so no gap
// shows.
float arrow(P p) {
    return unite({stroke(p, {0.16f, 0.84f}, {0.72f, 0.28f}, 0.04f),
                  polygon(p, {{0.88f, 0.12f}, {0.80f, 0.42f}, {0.58f, 0.20f}}),
                  stroke(p, {0.16f, 0.84f}, {0.12f, 0.64f}, 0.035f), stroke(p, {0.16f, 0.84f}, {0.36f, 0.88f}, 0.035f),
                  stroke(p, {0.26f, 0.74f}, {0.22f, 0.56f}, 0.035f), stroke(p, {0.26f, 0.74f}, {0.44f, 0.78f}, 0.035f)});
}

// The round ends add the half width to each bar: 0.84 + 0.12 reaches 0.96, still within the
// square.
float healing(P p) {
    return unite({stroke(p, {0.5f, 0.16f}, {0.5f, 0.84f}, 0.12f), stroke(p, {0.16f, 0.5f}, {0.84f, 0.5f}, 0.12f)});
}

// Two equal chevrons pointing right, the second moved by 0.34.
float haste(P p) {
    return unite({stroke(p, {0.16f, 0.22f}, {0.44f, 0.5f}, 0.06f), stroke(p, {0.44f, 0.5f}, {0.16f, 0.78f}, 0.06f),
                  stroke(p, {0.50f, 0.22f}, {0.78f, 0.5f}, 0.06f), stroke(p, {0.78f, 0.5f}, {0.50f, 0.78f}, 0.06f)});
}

float light(P p) {
    const P c{0.5f, 0.5f};
    float d = disc(p, c, 0.2f);
    for (int k = 0; k < 8; ++k) {
        // An eighth of a turn per ray. With its round end a ray starts at 0.29 - 0.035 = 0.255,
        // which leaves a gap around the disc of radius 0.2.
        const float a = static_cast<float>(k) * 0.7853982f;
        d = std::min(d, stroke(p, {c.x + 0.29f * std::cos(a), c.y + 0.29f * std::sin(a)},
                               {c.x + 0.42f * std::cos(a), c.y + 0.42f * std::sin(a)}, 0.035f));
    }
    return d;
}

// The outline mirrors about u = 0.5, so a point moved on one side needs its partner moved too.
float shield(P p) {
    return polygon(p, {{0.5f, 0.08f}, {0.84f, 0.20f}, {0.80f, 0.56f}, {0.66f, 0.78f}, {0.5f, 0.94f}, {0.34f, 0.78f},
                       {0.20f, 0.56f}, {0.16f, 0.20f}});
}

// The lids are strokes because a filled polygon would swallow the pupil.
float eye(P p) {
    return unite({stroke(p, {0.08f, 0.5f}, {0.32f, 0.30f}, 0.04f), stroke(p, {0.32f, 0.30f}, {0.68f, 0.30f}, 0.04f),
                  stroke(p, {0.68f, 0.30f}, {0.92f, 0.5f}, 0.04f), stroke(p, {0.08f, 0.5f}, {0.32f, 0.70f}, 0.04f),
                  stroke(p, {0.32f, 0.70f}, {0.68f, 0.70f}, 0.04f), stroke(p, {0.68f, 0.70f}, {0.92f, 0.5f}, 0.04f),
                  disc(p, {0.5f, 0.5f}, 0.14f)});
}

// The shaft's round end stops at 0.84 and the ground line begins at 0.86, which keeps them apart.
float levitate(P p) {
    return unite({stroke(p, {0.5f, 0.30f}, {0.5f, 0.78f}, 0.06f),
                  polygon(p, {{0.5f, 0.08f}, {0.76f, 0.38f}, {0.24f, 0.38f}}),
                  stroke(p, {0.22f, 0.90f}, {0.78f, 0.90f}, 0.04f)});
}

float food(P p) {
    // An apple with its stem and a leaf.
    return unite({disc(p, {0.38f, 0.60f}, 0.25f), disc(p, {0.62f, 0.60f}, 0.25f),
                  stroke(p, {0.5f, 0.36f}, {0.56f, 0.14f}, 0.035f),
                  polygon(p, {{0.56f, 0.22f}, {0.74f, 0.10f}, {0.80f, 0.18f}, {0.64f, 0.28f}})});
}

float pentagram(P p) {
    P v[5];
    for (int k = 0; k < 5; ++k) {
        // Starts straight up, since v runs downwards, and goes on by a fifth of a turn.
        const float a = -1.5707964f + static_cast<float>(k) * 1.2566371f;
        v[k] = {0.5f + 0.44f * std::cos(a), 0.54f + 0.44f * std::sin(a)};
    }
    // Joining every second corner draws the star; the ring has the same radius and so runs through
    // its tips.
    return unite({polygon(p, {v[0], v[2], v[4], v[1], v[3]}), ring(p, {0.5f, 0.54f}, 0.44f, 0.025f)});
}

float bricks(P p) {
    // The corners go round the box in order; swapping two would cross the outline and open part of
    // it.
    auto brick = [&](float x0, float y0, float x1, float y1) {
        return polygon(p, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    };
    // The middle course is shifted so that its full brick, 0.32 to 0.68, covers the joints at 0.46
    // to 0.54 above and below.
    return unite({brick(0.08f, 0.14f, 0.46f, 0.34f), brick(0.54f, 0.14f, 0.92f, 0.34f),
                  brick(0.08f, 0.40f, 0.26f, 0.60f), brick(0.32f, 0.40f, 0.68f, 0.60f),
                  brick(0.74f, 0.40f, 0.92f, 0.60f), brick(0.08f, 0.66f, 0.46f, 0.86f),
                  brick(0.54f, 0.66f, 0.92f, 0.86f)});
}

// The strokes end about 0.396 from the centre, practically on the ring's radius of 0.40, so the
// cross joins the ring.
float destroy_field(P p) {
    return unite({stroke(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.06f), stroke(p, {0.78f, 0.22f}, {0.22f, 0.78f}, 0.06f),
                  ring(p, {0.5f, 0.5f}, 0.40f, 0.04f)});
}

// The shaft runs to 0.62, past the head's base at 0.58, so that the two join.
float weaken(P p) {
    return unite({stroke(p, {0.5f, 0.10f}, {0.5f, 0.62f}, 0.06f),
                  polygon(p, {{0.5f, 0.92f}, {0.24f, 0.58f}, {0.76f, 0.58f}}),
                  stroke(p, {0.22f, 0.14f}, {0.36f, 0.14f}, 0.035f), stroke(p, {0.64f, 0.14f}, {0.78f, 0.14f}, 0.035f)});
}

// The inner corners sit 0.08 off both axes, which makes the four points slender and leaves room
// for the two dots.
float sparkle(P p) {
    return unite({polygon(p, {{0.5f, 0.06f}, {0.58f, 0.42f}, {0.94f, 0.5f}, {0.58f, 0.58f}, {0.5f, 0.94f},
                              {0.42f, 0.58f}, {0.06f, 0.5f}, {0.42f, 0.42f}}),
                  disc(p, {0.80f, 0.20f}, 0.06f), disc(p, {0.20f, 0.80f}, 0.05f)});
}

// These numbers are the ones classify stores in IconStyle::glyph, so the two must change together.
float unit_glyph(std::uint8_t glyph, P p) {
    switch (glyph) {
        case 0: return fire(p);
        case 1: return energy(p);
        case 2: return ice(p);
        case 3: return earth(p);
        case 4: return death(p);
        case 5: return holy(p);
        case 6: return sword(p);
        case 7: return arrow(p);
        case 8: return healing(p);
        case 9: return haste(p);
        case 10: return light(p);
        case 11: return shield(p);
        case 12: return eye(p);
        case 13: return levitate(p);
        case 14: return food(p);
        case 15: return pentagram(p);
        case 16: return bricks(p);
        case 17: return destroy_field(p);
        case 18: return weaken(p);
        case 19: return sparkle(p);
        // An unknown number is far from everything, so no point counts as inside.
        default: return std::numeric_limits<float>::max();
    }
}

}  // namespace

float glyph_sdf(std::uint8_t glyph, float x, float y, float cx, float cy, float size) {
    // Maps the square of side size centred on (cx, cy) to the unit square: with cx 16 and size 32,
    // x 24 becomes 0.75. The size must be above zero.
    const P p{(x - cx) / size + 0.5f, (y - cy) / size + 0.5f};
    const float d = unit_glyph(glyph, p);
    // Scales back to the caller's units, so 0.05 at size 32 is 1.6. The huge distance of an
    // unknown glyph stays unscaled, as multiplying could overflow it; the bound must follow the
    // switch.
    return glyph < 20 ? d * size : d;
}

}  // namespace vandel::spell_icons
