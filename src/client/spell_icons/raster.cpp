// Rasterising an icon: layered signed-distance shapes composited per cell, then posterised into runs.

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "client/spell_icons/classify.hpp"
#include "client/spell_icons/spell_icons.hpp"

namespace vandel::spell_icons {
namespace {

// Channels run from 0 to 255 as floats, so blends keep their fractions until posterise rounds
// them.
struct Rgb {
    float r, g, b;
};

struct Palette {
    Rgb light, dark, mid;
};

// The row order is what a style's palette number means: shade_cell indexes this array without a
// range check, so classify must give 0 to 9, and moving a row recolours icons.
constexpr std::array<Palette, 10> kPalettes = {{
    {{255, 228, 132}, {90, 18, 4}, {232, 92, 16}},     // fire
    {{255, 242, 96}, {42, 14, 88}, {140, 62, 220}},    // energy
    {{236, 250, 255}, {6, 42, 80}, {60, 158, 220}},    // ice
    {{220, 255, 160}, {16, 52, 10}, {78, 156, 38}},    // earth and poison
    {{238, 220, 246}, {26, 6, 34}, {98, 34, 116}},     // death
    {{255, 255, 234}, {88, 60, 6}, {228, 180, 44}},    // holy
    {{255, 242, 226}, {44, 44, 50}, {140, 140, 150}},  // physical
    {{255, 255, 255}, {10, 62, 46}, {46, 180, 122}},   // healing
    {{240, 246, 255}, {14, 34, 70}, {64, 114, 188}},   // support
    {{255, 236, 200}, {56, 34, 14}, {156, 106, 46}},   // food and summoning
}};

constexpr Rgb kShadow{12, 10, 8};
constexpr Rgb kPip{255, 214, 70};
constexpr Rgb kTabletBase{200, 196, 184};
constexpr Rgb kWhite{255, 255, 255};

Rgb lerp(Rgb p, Rgb q, float t) { return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t}; }

// One cell of the canvas, straight alpha.
struct Cell {
    Rgb c{0, 0, 0};
    float a = 0;

    // Puts colour `colour` over the cell with the coverage of distance `d`.
    void layer(float d, float offset, float strength, Rgb colour) {
        // The factor 32 is the number of cells per unit, so the edge ramp is one cell wide: 0.5 at
        // d == offset, 1 from half a cell (1/64) inside, 0 from half a cell outside. A positive
        // offset therefore grows the shape. The factor has to follow kIconGrid if that changes.
        const float cover = std::clamp((d - offset) * -32.0f + 0.5f, 0.0f, 1.0f) * strength;
        // The negated test returns for a NaN distance as well as for zero coverage.
        if (!(cover > 0.0f)) return;
        // Straight alpha stores the colour undivided by coverage, so both colours are weighted and
        // then divided by the new alpha. With a = 0.5 and cover = 0.5, keep is 0.25 and alpha
        // 0.75: the result is one third old colour, two thirds new.
        const float keep = a * (1.0f - cover);
        const float alpha = cover + keep;
        const float div = std::max(alpha, 0.000001f);
        c = {(c.r * keep + colour.r * cover) / div, (c.g * keep + colour.g * cover) / div,
             (c.b * keep + colour.b * cover) / div};
        a = alpha;
    }
    void shadow(float d, float offset, float strength) { layer(d, offset, strength, kShadow); }
};

// Shrinks the box by the radius, measures to that inner box, then subtracts the radius. The length
// term acts outside, the min/max term inside. For the tile's centre both q values are -0.43, so
// the result is -0.43 - 0.06 = -0.49.
float rounded_box(float x, float y, float cx, float cy, float half_w, float half_h, float radius) {
    const float qx = std::fabs(x - cx) - (half_w - radius);
    const float qy = std::fabs(y - cy) - (half_h - radius);
    return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Takes a cell centre in 0 to 1 coordinates, y downwards, and paints back to front: each layer
// call covers what earlier ones left, so their order is the stacking order.
Cell shade_cell(const IconStyle& style, float x, float y) {
    const Palette& pal = kPalettes[style.palette];
    Cell cell;

    // 1. The tile: shadow halo, a diagonal mid-to-dark gradient with a soft central highlight, and a rim.
    const float tile = rounded_box(x, y, 0.5f, 0.5f, 0.49f, 0.49f, 0.06f);
    // The tile's edge is at 0.01 and the outermost cell centres at 1/64, so the tile covers only
    // about 0.68 of a border cell; the halo beneath fills the rest.
    cell.shadow(tile, 0.0375f, 1.0f);
    const float g = std::min(1.0f, (x + y) / 2.0f);
    const float r = length(x - 0.5f, y - 0.5f);
    cell.layer(tile, 0.0f, 1.0f, lerp(lerp(pal.mid, pal.dark, g), pal.mid, 0.35f * std::clamp(1.0f - r / 0.45f, 0.0f, 1.0f)));
    // Taking the absolute distance turns the filled box into an outline, reaching 0.01875 (0.6 of
    // a cell) to each side of the edge.
    cell.layer(std::fabs(tile), 0.01875f, 0.7f, lerp(pal.mid, kWhite, 0.35f));

    // 2-3. Either the conjuring tablet, or the rings and arcs of the shape; both decide where the glyph goes.
    float gx = 0.5f, gy = 0.5f, gsize = 0.86f;
    Rgb glyph_colour = pal.light;
    // Tested before the shape, so a tablet icon shows neither ring nor arcs, even for an area or
    // line style.
    if (style.tablet) {
        const float tablet = rounded_box(x, y, 0.5f, 0.52f, 0.31f, 0.33f, 0.04f);
        cell.shadow(tablet, 0.03125f, 0.9f);
        cell.layer(tablet, 0.0f, 1.0f, lerp(kTabletBase, pal.dark, 0.35f));
        gy = 0.52f;
        gsize = 0.56f;
        glyph_colour = lerp(pal.mid, pal.dark, 0.2f);
    } else if (style.shape == IconShape::Area) {
        const float ring = std::fabs(r - 0.36f) - 0.022f;
        cell.shadow(ring, 0.025f, 0.8f);
        cell.layer(ring, 0.0f, 0.9f, pal.light);
        gsize = 0.62f;
    } else if (style.shape == IconShape::Line) {
        struct Arc {
            float radius, x0, h;
        };
        constexpr Arc arcs[] = {{0.18f, 0.52f, 0.135f}, {0.27f, 0.55f, 0.2025f}, {0.36f, 0.58f, 0.27f}};
        const float r_line = length(x - 0.42f, y - 0.5f);
        for (const Arc& arc : arcs) {
            // The maximum intersects three regions: a band around the circle, the part right of
            // x0, and the part within h of the middle row. What remains is an arc that opens to
            // the left.
            const float d = std::max({std::fabs(r_line - arc.radius) - 0.02f, arc.x0 - x, std::fabs(y - 0.5f) - arc.h});
            cell.shadow(d, 0.025f, 0.8f);
            cell.layer(d, 0.0f, 0.85f, pal.light);
        }
        gx = 0.4f;
        gsize = 0.7f;
    }

    // 4. The glyph with its drop shadow.
    const float glyph = glyph_sdf(style.glyph, x, y, gx, gy, gsize);
    cell.shadow(glyph, 0.04375f, 0.85f);
    cell.layer(glyph, 0.0f, 1.0f, glyph_colour);

    // 5. Rank pips along the top right, right to left.
    for (int k = 0; k < style.pips; ++k) {
        // Centres run 0.8, 0.68, 0.56 and so on; with a radius of 0.045 that leaves 0.03 between
        // neighbouring pips.
        const float d = length(x - (0.8f - 0.12f * static_cast<float>(k)), y - 0.18f) - 0.045f;
        cell.shadow(d, 0.025f, 1.0f);
        cell.layer(d, 0.0f, 1.0f, kPip);
    }
    return cell;
}

// Rounds half away from zero, as the posterisation is defined.
float round_half_away(float v) { return std::round(v); }

// Snaps to multiples of 6 so that close shades become equal and join one run: 100 gives 17 steps,
// 102. At 255 the steps reach 258, which the cap brings back to 255.
std::uint8_t posterise(float channel) {
    const float stepped = round_half_away(std::max(channel, 0.0f) / 6.0f) * 6.0f;
    return static_cast<std::uint8_t>(std::min(stepped, 255.0f));
}

}  // namespace

bool quantise_cell(const CellColour& cell, Srgb8& out) {
    const float a8 = round_half_away(std::clamp(cell.a, 0.0f, 1.0f) * 255.0f);
    // On this path `out` stays unwritten, so callers may use it only after a true result.
    if (a8 < 8.0f) return false;
    out = {posterise(cell.r), posterise(cell.g), posterise(cell.b),
           a8 >= 248.0f ? std::uint8_t{255} : static_cast<std::uint8_t>(a8)};
    return true;
}

SpellIcon make_icon(const spell_model::Spell& spell) {
    const IconStyle style = classify(spell);
    SpellIcon icon;
    for (int j = 0; j < kIconGrid; ++j) {
        // The open run starts afresh on each row, so no run crosses rows and a length is at most
        // 32, well within its byte.
        Run open{};
        bool has_open = false;
        for (int i = 0; i < kIconGrid; ++i) {
            const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(kIconGrid);
            const float y = (static_cast<float>(j) + 0.5f) / static_cast<float>(kIconGrid);
            const Cell cell = shade_cell(style, x, y);
            Srgb8 colour;
            const bool kept = quantise_cell({cell.c.r, cell.c.g, cell.c.b, cell.a}, colour);
            // Closing comes before the skip below, so a transparent gap ends a run too. The colour
            // is compared only when the cell was kept.
            if (has_open && (!kept || colour != open.colour)) {
                icon.runs.push_back(open);
                has_open = false;
            }
            if (!kept) continue;
            if (has_open) {
                ++open.length;
            } else {
                open = {static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(i), 1, colour};
                has_open = true;
            }
        }
        // A run that reaches the right edge has no later cell to close it.
        if (has_open) icon.runs.push_back(open);
    }
    return icon;
}

const std::vector<SpellIcon>& icons(std::span<const spell_model::Spell> spell_list) {
    static std::once_flag once;
    static std::vector<SpellIcon> list;
    // Callers that arrive during the first build wait for it. The list is not changed afterwards,
    // so the returned reference can be read without a lock.
    std::call_once(once, [&] {
        list.reserve(spell_list.size());
        for (const spell_model::Spell& spell : spell_list) list.push_back(make_icon(spell));
    });
    return list;
}

}  // namespace vandel::spell_icons
