// Which world sprites the map pass leaves out: only those that cannot change a pixel.

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "graphics/map_cull.hpp"

namespace kemu::graphics {
namespace {

// Atlas cells: the one at x = 1 is fully opaque, the one at x = 35 has transparent pixels.
constexpr Rect opaque_cell{1, 1, 32, 32};
// Differs from the opaque cell only in where it lies in the atlas, which is all the predicate
// below looks at.
constexpr Rect holed_cell{35, 1, 32, 32};
constexpr Color white{1, 1, 1, 1};

// Stands in for the atlas's own knowledge of opacity. It matches the whole rectangle exactly, so
// any source other than opaque_cell counts as see-through and can be hidden but can never hide
// anything.
bool opaque(const Rect& source) { return source == opaque_cell; }

// The defaults make a sprite that qualifies as a cover; each case below overrides one property to
// show that this property alone disqualifies it.
PlacedSprite ground(float x, float y, Rect cell = opaque_cell, Color tint = white,
                    SpriteKind kind = SpriteKind::Tint) {
    return {cell, {x, y, 32, 32}, tint, kind};
}

// A square of a view scaled to 41 px squares, its grid lines at 7.3 + 41 i (none on a pixel centre).
PlacedSprite scaled(int column, int row, Rect cell = opaque_cell) {
    return {cell, {7.3f + 41.0f * float(column), 7.3f + 41.0f * float(row), 41, 41}, white, SpriteKind::Tint};
}

// Both parts come from one call, and hidden has one flag per sprite in the order they were queued,
// so later entries are drawn on top.
struct Result {
    std::vector<bool> hidden;
    MapCullStats stats;
};

// The default 128 x 96 target matters to the cases at its edges: a ground at y = 96 starts exactly
// where the target ends.
Result cull(const std::vector<PlacedSprite>& sprites, std::uint32_t width = 128, std::uint32_t height = 96) {
    std::vector<Rect> placed;
    // Positions are passed on unrounded, so the fractional cases reach the culling as written.
    for (const auto& s : sprites) placed.push_back(s.dest);
    Result r;
    r.stats = cull_hidden_sprites(sprites, placed, width, height, opaque, r.hidden);
    return r;
}

TEST(MapCull, OnlySpritesWhollyUnderALaterOpaqueSquareOrOutsideTheTargetAreLeftOut) {
    struct Case {
        const char* name;
        std::vector<PlacedSprite> sprites;
        std::vector<bool> hidden;
    };
    // The last queued cover fixes the grid that other covers must share: with one at x = 0, a 32
    // px ground at x = 40 is off the grid and hides nothing, not even its twin. Several covers can
    // hide one sprite together if no pixel centre lies on their shared line. The scaled thing
    // spans x from 48.3 to 108.3 over covers that meet at 89.3, so it is hidden; covers that meet
    // at 40.5 leave a crossing sprite drawn.
    const std::vector<Case> cases = {
        {"a ground under an opaque ground", {ground(32, 32), ground(32, 32)}, {true, false}},
        {"under a cover with transparent pixels", {ground(32, 32), ground(32, 32, holed_cell)}, {false, false}},
        {"under a cover faded by its floor", {ground(32, 32), ground(32, 32, opaque_cell, {1, 1, 1, 0.5f})}, {false, false}},
        {"under a tinted cover", {ground(32, 32), ground(32, 32, opaque_cell, {1, 0.5f, 1, 1})}, {false, false}},
        {"under an opaque silhouette", {ground(32, 32), ground(32, 32, opaque_cell, white, SpriteKind::Silhouette)},
         {false, false}},
        {"under a cover half a pixel off", {ground(32.5f, 32), ground(32.5f, 32)}, {false, false}},
        {"a cover on a fractional grid", {ground(10.25f, 7.75f), ground(10.25f, 7.75f)}, {true, false}},
        {"a thing sticking out of its square", {ground(24, 24), ground(32, 32)}, {false, false}},
        {"a tall thing over two covered squares",
         {{holed_cell, {32, 0, 32, 64}, white, SpriteKind::Tint}, ground(32, 0), ground(32, 32)},
         {true, false, false}},
        {"one of its squares uncovered", {{holed_cell, {32, 0, 32, 64}, white, SpriteKind::Tint}, ground(32, 32)},
         {false, false}},
        {"wholly left of the target", {ground(-32, 0)}, {true}},
        {"wholly below the target", {ground(0, 96)}, {true}},
        {"partly outside, its inside part covered", {ground(-16, 0, holed_cell), ground(0, 0)}, {true, false}},
        {"a cover off the first cover's grid", {ground(40, 0), ground(40, 0), ground(0, 0)}, {false, false, false}},
        {"walking: a step 0.37 px along", {ground(32.37f, 32), ground(32.37f, 32)}, {true, false}},
        {"a scaled square under its cover", {scaled(1, 1, holed_cell), scaled(1, 1)}, {true, false}},
        {"a scaled thing over two covered squares",
         {{holed_cell, {48.3f, 48.3f, 60, 30}, white, SpriteKind::Tint}, scaled(1, 1), scaled(2, 1)},
         {true, false, false}},
        {"a cover of another size than the grid's", {ground(7.3f, 7.3f), ground(7.3f, 7.3f), scaled(1, 1)},
         {false, false, false}},
        // The line between the two covers runs through pixel centres at x = 40.5: either may draw them.
        {"across a line on pixel centres",
         {{holed_cell, {30, 0, 20, 32}, white, SpriteKind::Tint}, ground(8.5f, 0), ground(40.5f, 0)},
         {false, false, false}},
        {"inside one cover whose lines are on pixel centres",
         {{holed_cell, {42, 2, 28, 28}, white, SpriteKind::Tint}, ground(8.5f, 0), ground(40.5f, 0)},
         {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cull(c.sprites).hidden, c.hidden);
    }
}

TEST(MapCull, StatsCountWhatWasQueuedAndWhatIsDrawnInsideTheTarget) {
    // Three floors of grounds over a 2 x 1 area, and one sprite past the target's right edge.
    std::vector<PlacedSprite> sprites;
    for (int floor = 0; floor < 3; ++floor) {
        sprites.push_back(ground(0, 0));
        sprites.push_back(ground(32, 0));
    }
    // It starts at x = 64, exactly the target's width, so no part of it is inside.
    sprites.push_back(ground(64, 0));
    const Result r = cull(sprites, 64, 32);
    // The sprite outside still counts as queued, but its area does not: queued_area below holds
    // six squares of 1024, not seven.
    EXPECT_EQ(r.stats.sprites, 7u);
    // Only the top floor's two squares remain. They fill the 2048 px target once, where the queued
    // sprites would have filled it three times.
    EXPECT_EQ(r.stats.drawn, 2u);
    EXPECT_DOUBLE_EQ(r.stats.target_area, 64.0 * 32);
    EXPECT_DOUBLE_EQ(r.stats.queued_area, 6 * 1024.0);
    EXPECT_DOUBLE_EQ(r.stats.drawn_area, 2 * 1024.0);
}

// A NaN position compares false with everything, so such a sprite can be proved neither outside
// nor covered and has to stay. It is queued last here, where a finite ground would be a candidate
// to cover the first.
TEST(MapCull, NonFiniteRectanglesAreDrawnAndNeverCover) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Result r = cull({ground(0, 0), ground(nan, 0)});
    EXPECT_EQ(r.hidden, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace kemu::graphics
