#pragma once
// Spell icons drawn by the client itself: a rounded tile in the spell's colour family, a symbol, rings or
// arcs for area and line spells, gold pips for higher ranks and a pale tablet for conjuring spells. Each icon
// is rasterised once on a 32 x 32 grid and kept as runs of equal colour, so painting is a few fills.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "client/spell_model/spell.hpp"
#include "ui/tokens.hpp"

namespace vandel::spell_icons {

// Icon colours are the toolkit's packed sRGB colours, so a paint context fills with them directly.
using kemu::ui::tokens::Srgb8;

// A horizontal stretch of cells of one colour on the 32 x 32 grid.
struct Run {
    std::uint8_t row = 0;
    std::uint8_t column = 0;
    std::uint8_t length = 0;
    Srgb8 colour;
    friend bool operator==(const Run&, const Run&) = default;
};

// Runs appear row by row, left to right, and never overlap; cells outside every run are transparent.
struct SpellIcon {
    std::vector<Run> runs;
};

inline constexpr int kIconGrid = 32;

// The length of the vector (x, y), as the icons' shapes measure it.
inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Rasterises one spell's icon.
SpellIcon make_icon(const spell_model::Spell& spell);

// Signed distance to glyph `glyph` (0-19) drawn in a square of side `size` centred on (cx, cy);
// negative inside, in the units of x and y. An unknown glyph id is everywhere outside.
float glyph_sdf(std::uint8_t glyph, float x, float y, float cx, float cy, float size);

// The icons of the compiled-in spell list, in list order. Built on the first call, from the list passed
// then, and kept for the life of the process; later calls return the same list.
const std::vector<SpellIcon>& icons(std::span<const spell_model::Spell> spell_list);

// Posterises one rasterised cell (colour channels 0-255, alpha 0-1): nothing when it is too faint to draw.
struct CellColour {
    float r, g, b, a;
};
bool quantise_cell(const CellColour& cell, Srgb8& out);

// Paints icon `index` of `list` as the largest square centred in the rect, through `cx.fill(rect, colour)`.
// An index past the list, an icon without runs or a rect whose smaller side is not positive paints nothing.
template <class PaintCx, class Rect>
void paint_spell_icon(PaintCx& cx, std::span<const SpellIcon> list, std::size_t index, const Rect& rect) {
    if (index >= list.size()) return;
    const SpellIcon& icon = list[index];
    const float side = rect.w < rect.h ? rect.w : rect.h;
    if (icon.runs.empty() || !(side > 0.0f)) return;
    const float ox = rect.x + (rect.w - side) / 2.0f;
    const float oy = rect.y + (rect.h - side) / 2.0f;
    const float unit = side / static_cast<float>(kIconGrid);
    for (const Run& run : icon.runs) {
        cx.fill(Rect{ox + static_cast<float>(run.column) * unit, oy + static_cast<float>(run.row) * unit,
                     static_cast<float>(run.length) * unit, unit},
                run.colour);
    }
}

}  // namespace vandel::spell_icons
