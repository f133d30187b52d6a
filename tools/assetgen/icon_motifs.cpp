// Small pictograms shared by the HUD and cyclopedia icons: each a few shapes around a centre, in one colour
// with a darker rim, so they read at 12 to 32 pixels.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "assetgen/art_canvas.hpp"

namespace kemu::assetgen::art {

namespace {

constexpr float pi = 3.14159265f;

// Points alternate between radius r and r * inner, starting straight up because y grows downwards
// and the first angle is -pi / 2. Five tips give ten points, 36 degrees apart, with even indexes
// as tips and odd ones as notches. The result is a concave outline.
std::vector<std::pair<float, float>> star_points(float cx, float cy, float r, int tips, float inner) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < tips * 2; ++i) {
        const float a = -pi / 2 + static_cast<float>(i) * pi / static_cast<float>(tips);
        const float rr = i % 2 == 0 ? r : r * inner;
        pts.emplace_back(cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    return pts;
}

}  // namespace

// Offsets are fractions of r, so a motif scales with its radius. Within a case the order matters,
// since later shapes paint over earlier ones. The switch has no default: a Motif value without a
// case gets no shapes and goes straight to the outline call.
void draw_motif(Canvas& c, Motif m, float cx, float cy, float r, Rgba colour) {
    const Rgba dark = mix(colour, rgb(0, 0, 0), 0.55f);
    const Rgba light = mix(colour, rgb(255, 255, 255), 0.45f);
    // A fifth of the radius, but at least 1 so that strokes survive on the smallest icons: r = 10
    // gives 2, while the 4.5 of the map marks would give 0.9 and is raised to 1.
    const float t = std::max(1.0f, r / 5.0f);  // stroke width
    switch (m) {
        case Motif::Disc:
            c.disc(cx, cy, r, dark);
            c.disc(cx, cy, r - t, colour);
            c.disc(cx - r / 3, cy - r / 3, r / 3, light);
            break;
        case Motif::Star: c.polygon(star_points(cx, cy, r, 5, 0.45f), colour); break;
        case Motif::Diamond: c.polygon({{cx, cy - r}, {cx + r * 0.7f, cy}, {cx, cy + r}, {cx - r * 0.7f, cy}}, colour); break;
        // The triangle's base, 0.55r to each side at cy + 0.2r, lies inside the disc, which is
        // about 0.58r wide there, so the two join without a step.
        case Motif::Drop:
            c.disc(cx, cy + r * 0.35f, r * 0.6f, colour);
            c.polygon({{cx, cy - r}, {cx + r * 0.55f, cy + r * 0.2f}, {cx - r * 0.55f, cy + r * 0.2f}}, colour);
            c.disc(cx - r * 0.2f, cy + r * 0.3f, r * 0.18f, light);
            break;
        case Motif::Flame:
            c.polygon({{cx, cy - r}, {cx + r * 0.7f, cy + r * 0.2f}, {cx + r * 0.4f, cy + r}, {cx - r * 0.4f, cy + r},
                       {cx - r * 0.7f, cy + r * 0.2f}},
                      colour);
            c.polygon({{cx, cy - r * 0.2f}, {cx + r * 0.35f, cy + r * 0.5f}, {cx, cy + r * 0.9f}, {cx - r * 0.35f, cy + r * 0.5f}},
                      light);
            break;
        case Motif::Bolt:
            c.polygon({{cx + r * 0.2f, cy - r}, {cx - r * 0.5f, cy + r * 0.1f}, {cx, cy + r * 0.1f}, {cx - r * 0.2f, cy + r},
                       {cx + r * 0.5f, cy - r * 0.1f}, {cx, cy - r * 0.1f}},
                      colour);
            break;
        // The hole is painted, not cut out, in the same dark tone icon_badge uses for its inside,
        // so it looks open on a badge. At r = 10 its radius is 6, which leaves a band 4 wide.
        case Motif::Ring:
            c.disc(cx, cy, r, colour);
            c.disc(cx, cy, r - 2 * t, rgb(28, 26, 24));
            c.disc(cx, cy, r * 0.3f, light);
            break;
        case Motif::Cross:
            c.line(cx - r * 0.75f, cy - r * 0.75f, cx + r * 0.75f, cy + r * 0.75f, 1.6f * t, colour);
            c.line(cx - r * 0.75f, cy + r * 0.75f, cx + r * 0.75f, cy - r * 0.75f, 1.6f * t, colour);
            break;
        case Motif::Plus:
            c.rect(cx - r, cy - t * 0.8f, 2 * r, 1.6f * t, colour);
            c.rect(cx - t * 0.8f, cy - r, 1.6f * t, 2 * r, colour);
            break;
        case Motif::Minus: c.rect(cx - r, cy - t * 0.8f, 2 * r, 1.6f * t, colour); break;
        // The lobes reach 0.95r to each side and overlap slightly in the middle; the triangle
        // starts just below their centres to fill the gap beneath them.
        case Motif::Heart:
            c.disc(cx - r * 0.45f, cy - r * 0.25f, r * 0.5f, colour);
            c.disc(cx + r * 0.45f, cy - r * 0.25f, r * 0.5f, colour);
            c.polygon({{cx - r * 0.92f, cy - r * 0.05f}, {cx + r * 0.92f, cy - r * 0.05f}, {cx, cy + r}}, colour);
            break;
        case Motif::Shield:
            c.polygon({{cx - r * 0.8f, cy - r}, {cx + r * 0.8f, cy - r}, {cx + r * 0.8f, cy}, {cx, cy + r}, {cx - r * 0.8f, cy}},
                      dark);
            c.polygon({{cx - r * 0.6f, cy - r * 0.8f}, {cx + r * 0.6f, cy - r * 0.8f}, {cx + r * 0.6f, cy - r * 0.05f},
                       {cx, cy + r * 0.72f}, {cx - r * 0.6f, cy - r * 0.05f}},
                      colour);
            break;
        // The dark disc reaches 1.25r right of the centre, further than the motif's own radius. At
        // r = 4.5 that is about 5.6, which still fits the half width of 6 in a VIP cell.
        case Motif::Crescent:
            c.disc(cx, cy, r, colour);
            c.disc(cx + r * 0.45f, cy - r * 0.3f, r * 0.8f, dark);
            break;
        case Motif::ArrowUp: c.polygon({{cx, cy - r}, {cx + r, cy + r * 0.6f}, {cx - r, cy + r * 0.6f}}, colour); break;
        case Motif::ArrowDown: c.polygon({{cx, cy + r}, {cx + r, cy - r * 0.6f}, {cx - r, cy - r * 0.6f}}, colour); break;
        case Motif::ArrowLeft: c.polygon({{cx - r, cy}, {cx + r * 0.6f, cy - r}, {cx + r * 0.6f, cy + r}}, colour); break;
        case Motif::ArrowRight: c.polygon({{cx + r, cy}, {cx - r * 0.6f, cy - r}, {cx - r * 0.6f, cy + r}}, colour); break;
        case Motif::Square:
            c.rect(cx - r * 0.8f, cy - r * 0.8f, 1.6f * r, 1.6f * r, dark);
            c.rect(cx - r * 0.8f + t, cy - r * 0.8f + t, 1.6f * r - 2 * t, 1.6f * r - 2 * t, colour);
            break;
        case Motif::Bubbles:
            c.disc(cx - r * 0.4f, cy + r * 0.35f, r * 0.45f, colour);
            c.disc(cx + r * 0.45f, cy - r * 0.1f, r * 0.33f, colour);
            c.disc(cx - r * 0.05f, cy - r * 0.6f, r * 0.25f, colour);
            break;
        // The two dark guards cross the blades at right angles near the lower ends, and come last
        // so that they lie on top.
        case Motif::Swords:
            c.line(cx - r, cy + r, cx + r * 0.8f, cy - r * 0.8f, t * 1.2f, colour);
            c.line(cx + r, cy + r, cx - r * 0.8f, cy - r * 0.8f, t * 1.2f, colour);
            c.line(cx - r * 0.9f, cy + r * 0.3f, cx - r * 0.3f, cy + r * 0.9f, t, dark);
            c.line(cx + r * 0.9f, cy + r * 0.3f, cx + r * 0.3f, cy + r * 0.9f, t, dark);
            break;
        case Motif::Lock:
            c.rect(cx - r * 0.7f, cy - r * 0.1f, 1.4f * r, 1.1f * r, colour);
            c.line(cx - r * 0.45f, cy - r * 0.1f, cx - r * 0.45f, cy - r * 0.55f, t, colour);
            c.line(cx + r * 0.45f, cy - r * 0.1f, cx + r * 0.45f, cy - r * 0.55f, t, colour);
            c.line(cx - r * 0.45f, cy - r * 0.6f, cx + r * 0.45f, cy - r * 0.6f, t, colour);
            break;
        case Motif::Question:
            c.disc(cx, cy - r * 0.35f, r * 0.55f, colour);
            c.disc(cx - r * 0.1f, cy - r * 0.25f, r * 0.28f, rgb(28, 26, 24));
            c.rect(cx - t * 0.6f, cy, 1.2f * t, r * 0.45f, colour);
            c.disc(cx, cy + r * 0.8f, t * 0.8f, colour);
            break;
    }
    // Runs after the shapes and gets no centre or radius, so on a strip it is called again for
    // each motif, with the earlier frames already drawn.
    c.outline(rgb(12, 10, 8, 0.9f));
}

// The cast relies on the Motif values running from 0 to motif_count - 1 without gaps.
Motif motif_for(std::size_t index) { return static_cast<Motif>(index % motif_count); }

// Indexes wrap after eleven colours. The map marks step by 3, which shares no factor with 11, so
// marks 0 to 10 all differ and mark 11 (index 34) repeats the colour of mark 0.
Rgba palette(std::size_t index) {
    static const Rgba colours[] = {rgb(214, 64, 52),  rgb(64, 150, 214), rgb(92, 180, 72),  rgb(228, 180, 48),
                                   rgb(168, 92, 200), rgb(230, 128, 40), rgb(70, 190, 180), rgb(200, 200, 210),
                                   rgb(150, 110, 70), rgb(220, 90, 150), rgb(120, 130, 230)};
    return colours[index % std::size(colours)];
}

// Fills its whole square, so it must come before draw_motif. The highlight row lies just inside
// the rim and has to follow the dark fill, which would cover it.
void icon_badge(Canvas& c, float x, float y, float side, Rgba rim) {
    c.rect(x, y, side, side, mix(rim, rgb(0, 0, 0), 0.6f));
    c.rect(x + 1, y + 1, side - 2, side - 2, rgb(28, 26, 24));
    c.rect(x + 1, y + 1, side - 2, 1, mix(rim, rgb(255, 255, 255), 0.2f));
}

}  // namespace kemu::assetgen::art
