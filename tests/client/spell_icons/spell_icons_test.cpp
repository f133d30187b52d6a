/*
 * Checks how a spell becomes a small icon, from its name and words to the rectangles painted on
 * screen. Classification picks colours, glyph, shape and rank pips; drawing yields a 32 x 32
 * picture stored as horizontal runs of one colour; painting scales those runs into a target
 * rectangle. The drawing tests expand the runs back into cells, so that single cells can be
 * compared with values worked out from the geometry. The icon list is kept after its first use,
 * which makes the first call for it decisive.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "client/spell_icons/classify.hpp"
#include "client/spell_icons/spell_icons.hpp"

namespace vandel::spell_icons {
namespace {

using spell_model::Spell;

TEST(SpellIconStyle, FollowsTheFamilyRulesInOrder) {
    struct Case {
        Spell spell;
        std::uint8_t palette, glyph;
        IconShape shape;
        std::uint8_t pips;
    };
    // Several keywords can match one spell, so these rows pin which rule wins. Where no keyword
    // matches, the number after the words decides: 1 falls back to palette 6 and glyph 6, 2 to 7
    // and 8, 3 to 8 and 19.
    const Case cases[] = {
        {{"Great Fireball", "exevo gran mas flam", 1, false}, 0, 0, IconShape::Area, 1},
        {{"ENERGY WAVE", "exevo mort hur", 1, false}, 1, 1, IconShape::Line, 0},  // first element group wins
        {{"Lightning", "", 1, false}, 1, 1, IconShape::Single, 0},               // not the light spell
        {{"Magic Missile", "", 1, false}, 1, 1, IconShape::Single, 0},
        {{"Unnamed", "exori vis", 1, false}, 1, 1, IconShape::Single, 0},        // syllable in the words
        {{"Vis Strike", "exori", 1, false}, 6, 6, IconShape::Single, 0},         // syllables are not read in names
        {{"Divine Missile", "exori san", 1, false}, 5, 5, IconShape::Single, 0},
        {{"Fire Wall", "", 1, true}, 0, 16, IconShape::Single, 0},
        {{"Poison Arrow", "", 1, true}, 3, 7, IconShape::Single, 0},
        {{"Flame Arrow Wall", "", 1, true}, 0, 7, IconShape::Single, 0},        // ammunition beats the wall
        {{"Light Healing", "", 2, false}, 7, 8, IconShape::Single, 0},
        {{"Mass Healing", "", 2, false}, 7, 8, IconShape::Area, 0},
        {{"Heal Friend", "", 2, false}, 7, 8, IconShape::Area, 0},
        {{"Ultimate Healing", "", 2, false}, 7, 8, IconShape::Single, 2},
        {{"Healing Supreme", "", 2, false}, 7, 8, IconShape::Single, 0},        // plain heal drops its rank
        {{"Healing Supreme", "", 2, true}, 7, 8, IconShape::Single, 2},
        {{"Cure Poison", "", 3, false}, 7, 8, IconShape::Single, 0},            // healing by name beats poison
        {{"Unnamed", "", 2, false}, 7, 8, IconShape::Single, 0},
        {{"Haste", "", 3, false}, 8, 9, IconShape::Single, 0},
        {{"Mass Haste", "", 3, false}, 8, 9, IconShape::Single, 0},             // support drops the ring
        {{"Great Light", "", 3, false}, 5, 10, IconShape::Single, 1},
        {{"Paralyse Rune", "", 3, true}, 2, 2, IconShape::Single, 0},
        {{"Ethereal Spear", "", 1, false}, 6, 7, IconShape::Single, 0},
        {{"Berserk Sweep", "", 1, false}, 6, 6, IconShape::Line, 0},           // melee keeps its shape
        {{"Unnamed", "", 1, false}, 6, 6, IconShape::Single, 0},
        {{"Unnamed Storm", "", 1, false}, 6, 6, IconShape::Area, 0},
        {{"Unnamed Storm", "", 3, false}, 8, 19, IconShape::Single, 0},
    };
    for (const Case& c : cases) {
        const IconStyle style = classify(c.spell);
        SCOPED_TRACE(std::string(c.spell.name) + " / " + std::string(c.spell.words));
        EXPECT_EQ(style.palette, c.palette);
        EXPECT_EQ(style.glyph, c.glyph);
        EXPECT_EQ(style.shape, c.shape);
        EXPECT_EQ(style.pips, c.pips);
        // The table has no column for the tablet because it follows the spell's conjures flag
        // alone.
        EXPECT_EQ(style.tablet, c.spell.conjures);
    }
}

TEST(SpellIconStyle, QuantisesCellsToSixStepsAndDropsFaintOnes) {
    struct Case {
        CellColour cell;
        std::optional<Srgb8> out;
    };
    // Colour channels go to the nearest multiple of 6 and are then held within 0 to 255: 3.0
    // rounds up to 6, 2.9 down to 0, 254 becomes 252, and 255 would become 258 but stops at 255.
    // Alpha is not stepped: below 8 the cell is dropped, 8 to 247 stay as they are, and from 248
    // it becomes fully opaque.
    const Case cases[] = {
        {{3.0f, 2.9f, 255.0f, 1.0f}, Srgb8{6, 0, 255, 255}},
        {{254.0f, -4.0f, 300.0f, 1.0f}, Srgb8{252, 0, 255, 255}},
        {{100.0f, 100.0f, 100.0f, 7.0f / 255.0f}, std::nullopt},
        {{100.0f, 100.0f, 100.0f, 8.0f / 255.0f}, Srgb8{102, 102, 102, 8}},
        {{100.0f, 100.0f, 100.0f, 247.0f / 255.0f}, Srgb8{102, 102, 102, 247}},
        {{100.0f, 100.0f, 100.0f, 248.0f / 255.0f}, Srgb8{102, 102, 102, 255}},
        {{0.0f, 0.0f, 0.0f, 2.0f}, Srgb8{0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Srgb8 out;
        const bool kept = quantise_cell(c.cell, out);
        SCOPED_TRACE(c.cell.a);
        // This has to stop the test on a mismatch: the comparison below dereferences the expected
        // colour, which is empty for a dropped cell.
        ASSERT_EQ(kept, c.out.has_value());
        if (kept) {
            EXPECT_EQ(out, *c.out);
        }
    }
}

// The icon expanded back to its 32 x 32 cells; nullopt is transparent.
using Grid = std::array<std::array<std::optional<Srgb8>, kIconGrid>, kIconGrid>;

// Cells that no run covers stay empty. Overlapping runs would overwrite each other unnoticed here,
// and a run past column 31 would write outside its row, so this relies on the layout that
// RunsAreOrderedDisjointAndMaximal checks.
Grid expand(const SpellIcon& icon) {
    Grid grid{};
    for (const spell_icons::Run& run : icon.runs) {
        for (int i = 0; i < run.length; ++i) grid[run.row][run.column + i] = run.colour;
    }
    return grid;
}

// Takes the column first, although the grid is indexed by row first. A transparent cell records a
// failure and yields a default colour, since a fatal assertion cannot be used in a function that
// returns a value.
Srgb8 cell(const Grid& grid, int column, int row) {
    EXPECT_TRUE(grid[row][column].has_value()) << column << "," << row;
    return grid[row][column].value_or(Srgb8{});
}

TEST(SpellIconDrawing, RunsAreOrderedDisjointAndMaximal) {
    for (std::uint8_t kind : {1, 2, 3}) {
        for (const char* name : {"Great Fireball", "Energy Wave", "Ultimate Healing", "Haste", "Fire Bomb", "X"}) {
            const SpellIcon icon = make_icon({name, "", kind, kind == 3});
            ASSERT_FALSE(icon.runs.empty());
            for (std::size_t k = 0; k < icon.runs.size(); ++k) {
                const spell_icons::Run& run = icon.runs[k];
                EXPECT_GE(run.length, 1);
                EXPECT_LE(run.column + run.length, kIconGrid);
                if (k == 0) continue;
                const spell_icons::Run& before = icon.runs[k - 1];
                const bool same_row = before.row == run.row;
                // Within a row a gap between runs is allowed, as transparent cells have no run;
                // only overlap and backward order fail.
                EXPECT_TRUE(before.row < run.row || (same_row && before.column + before.length <= run.column));
                // Touching neighbours of one colour would have been one run.
                if (same_row && before.column + before.length == run.column) {
                    EXPECT_NE(before.colour, run.colour);
                }
            }
        }
    }
}

TEST(SpellIconDrawing, LayersLandWhereTheirGeometryPutsThem) {
    const Grid plain = expand(make_icon({"Flame", "", 1, false}));
    // The glyph's light colour covers the middle of a single-shape icon.
    EXPECT_EQ(cell(plain, 16, 16), (Srgb8{255, 228, 132, 255}));
    // Off the glyph, the tile shows its gradient: mid towards dark with the faint centre highlight.
    // At cell (2, 16): g = (0.078125 + 0.515625) / 2, highlight 0.35 * (1 - r / 0.45).
    {
        const float x = 2.5f / 32, y = 16.5f / 32;
        const float g = (x + y) / 2, r = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
        // This has no lower limit, so it fits only cells nearer than 0.45 to the centre. Here r is
        // about 0.422 and h about 0.022, which gives red 190.8, stepped to 192.
        const float h = 0.35f * (1 - r / 0.45f);
        auto channel = [&](float mid, float dark) {
            const float base = mid + (dark - mid) * g;
            const float v = base + (mid - base) * h;
            return static_cast<std::uint8_t>(std::round(v / 6) * 6);
        };
        EXPECT_EQ(cell(plain, 2, 16), (Srgb8{channel(232, 90), channel(92, 18), channel(16, 4), 255}));
    }

    // Pips sit at (0.8 - 0.12 k, 0.18): cells (25, 5) and (21, 5).
    const Srgb8 pip{255, 216, 72, 255};
    // "Great" earns one pip and "Ultimate" two. Column 25 comes from 0.8 x 32 = 25.6, column 21
    // from 0.68 x 32 = 21.76, row 5 from 0.18 x 32 = 5.76.
    const Grid one_pip = expand(make_icon({"Great Flame", "", 1, false}));
    const Grid two_pips = expand(make_icon({"Ultimate Flame", "", 1, false}));
    EXPECT_NE(cell(plain, 25, 5), pip);
    EXPECT_EQ(cell(one_pip, 25, 5), pip);
    EXPECT_NE(cell(one_pip, 21, 5), pip);
    EXPECT_EQ(cell(two_pips, 25, 5), pip);
    EXPECT_EQ(cell(two_pips, 21, 5), pip);
    EXPECT_EQ(cell(two_pips, 16, 16), cell(plain, 16, 16));

    // The area ring passes through (0.14, 0.5); the outer line arc through (0.77, 0.5). Both are drawn light.
    const Grid area = expand(make_icon({"Flame Storm", "", 1, false}));
    const Grid line = expand(make_icon({"Flame Wave", "", 1, false}));
    auto brightness = [](Srgb8 c) { return c.r + c.g + c.b; };
    EXPECT_GT(brightness(cell(area, 4, 16)), brightness(cell(plain, 4, 16)) + 150);
    EXPECT_GT(brightness(cell(line, 24, 16)), brightness(cell(plain, 24, 16)) + 150);
    EXPECT_EQ(cell(line, 5, 5), cell(plain, 5, 5));

    // A conjuring spell: the pale tablet, no ring even with an area keyword, the glyph in darkened mid.
    const Grid rune = expand(make_icon({"Flame Storm", "", 1, true}));
    // Equal to the plain tile here means two things: the ring is absent, and the tablet does not
    // reach this far left.
    EXPECT_EQ(cell(rune, 4, 16), cell(plain, 4, 16));
    // Tablet fill lerp((200, 196, 184), (90, 18, 4), 0.35) = (161.5, 133.7, 121) posterised.
    EXPECT_EQ(cell(rune, 7, 26), (Srgb8{162, 132, 120, 255}));
    // Glyph lerp((232, 92, 16), (90, 18, 4), 0.2) = (203.6, 77.2, 13.6) posterised.
    EXPECT_EQ(cell(rune, 16, 17), (Srgb8{204, 78, 12, 255}));
}

// The distance is negative inside a glyph and positive outside. For the scaling check, (0.3, 0.7)
// lies (-0.2, 0.2) from its centre; at half size around (0.45, 0.35) the same spot is (0.35,
// 0.45), and its distance must halve too.
TEST(SpellIconDrawing, GlyphsAreClosedShapesThatScaleWithTheirSize) {
    for (std::uint8_t glyph = 0; glyph < 20; ++glyph) {
        SCOPED_TRACE(static_cast<int>(glyph));
        float inside = 1.0f;
        for (int j = 0; j < 32; ++j) {
            for (int i = 0; i < 32; ++i) {
                inside = std::min(inside, glyph_sdf(glyph, (i + 0.5f) / 32, (j + 0.5f) / 32, 0.5f, 0.5f, 1.0f));
            }
        }
        EXPECT_LT(inside, -0.02f);
        EXPECT_GT(glyph_sdf(glyph, 0.01f, 0.01f, 0.5f, 0.5f, 1.0f), 0.0f);
        // The same point of the glyph, drawn half as large around another centre, is half as far.
        EXPECT_NEAR(glyph_sdf(glyph, 0.3f, 0.7f, 0.5f, 0.5f, 1.0f) * 0.5f,
                    glyph_sdf(glyph, 0.2f + 0.3f * 0.5f, 0.1f + 0.7f * 0.5f, 0.45f, 0.35f, 0.5f), 1e-5f);
    }
}

struct Rect {
    float x, y, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Stands in for the drawing context: the painter needs only a fill method from it, and the calls
// are kept in order.
struct RecordingCx {
    std::vector<std::pair<Rect, Srgb8>> fills;
    void fill(const Rect& r, Srgb8 c) { fills.emplace_back(r, c); }
};

TEST(SpellIconPainting, ScalesRunsIntoTheCentredSquare) {
    const std::vector<SpellIcon> list = {
        SpellIcon{{spell_icons::Run{0, 0, 32, {1, 2, 3, 255}}, spell_icons::Run{31, 4, 2, {9, 9, 9, 9}}}},
        SpellIcon{},
    };
    {
        RecordingCx cx;
        paint_spell_icon(cx, std::span<const SpellIcon>(list), 0, Rect{10, 20, 64, 32});
        ASSERT_EQ(cx.fills.size(), 2u);
        // The square's side is the shorter one, 32, so it starts at 10 + (64 - 32) / 2 = 26 and
        // one cell is one unit.
        EXPECT_EQ(cx.fills[0].first, (Rect{26, 20, 32, 1}));
        EXPECT_EQ(cx.fills[1].first, (Rect{30, 51, 2, 1}));
        EXPECT_EQ(cx.fills[1].second, (Srgb8{9, 9, 9, 9}));
    }
    {
        RecordingCx cx;
        paint_spell_icon(cx, std::span<const SpellIcon>(list), 0, Rect{0, 0, 16, 40});
        ASSERT_EQ(cx.fills.size(), 2u);
        // Side 16 makes a cell 0.5 units and leaves (40 - 16) / 2 = 12 above; row 31 adds 15.5,
        // column 4 gives x = 2. Positions are not rounded to whole units.
        EXPECT_EQ(cx.fills[1].first, (Rect{2, 12 + 15.5f, 1, 0.5f}));
    }
    // Nothing may be painted for an index past the list, an icon without runs, a zero width or a
    // negative height.
    for (auto [index, rect] : {std::pair<std::size_t, Rect>{200, {0, 0, 32, 32}},
                               {1, {0, 0, 32, 32}},
                               {0, {0, 0, 0, 32}},
                               {0, {0, 0, 32, -1}}}) {
        RecordingCx cx;
        paint_spell_icon(cx, std::span<const SpellIcon>(list), index, rect);
        EXPECT_TRUE(cx.fills.empty()) << index;
    }
}

TEST(SpellIconList, IsBuiltOnceInListOrder) {
    const Spell spells[] = {{"Haste", "", 3, false}, {"Great Fireball", "", 1, false}};
    // This must be the first call in the process: later calls return the same list whatever spells
    // they pass, as the one-spell array below shows by still getting two icons.
    const auto& first = icons(spells);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].runs, make_icon(spells[1]).runs);
    const Spell other[] = {{"Light", "", 3, false}};
    EXPECT_EQ(&icons(other), &first);
    EXPECT_EQ(icons(other).size(), 2u);
}

}  // namespace
}  // namespace vandel::spell_icons
