// Sprite cell placement: fitting cells into rectangles, opaque bounds, atlas keys of plain, coloured and
// silhouette cells, a full atlas, creature hit tests and the player's effective square.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/frame/creature_hit.hpp"
#include "client/frame/player_view.hpp"
#include "client/frame/sprite_cells.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace vandel::frame;
using kemu::dat::ThingType;
using vandel::testing::OpaqueBlock;

// The renderer's sprite queue as a record: which keys the atlas holds (up to `capacity`) and what was shown.
struct RecordingTarget final : SpriteTarget {
    // Sprites the atlas takes before it refuses new ones; lowering it to 1 lets a test fill the
    // atlas with a single upload.
    std::size_t capacity = 100;
    std::map<std::uint64_t, std::vector<std::uint8_t>> atlas;
    // Parallel to rects: record() appends to both, so equal indices describe the same call. A test
    // that clears only one of them loses that pairing for later calls.
    std::vector<std::pair<std::string, std::uint64_t>> shown;
    std::vector<Rect> rects;
    std::vector<kemu::graphics::Color> outlines;

    bool has_sprite(std::uint64_t key) const override { return atlas.contains(key); }
    bool upload_sprite(std::uint64_t key, std::span<const std::uint8_t> pixels) override {
        // Fullness is checked before the key, so a full atlas refuses even a key it already holds.
        // Code that draws known sprites from a full atlas therefore has to ask has_sprite first.
        if (atlas.size() >= capacity) return false;
        // The span only refers to the caller's pixels, so they are copied to stay readable after
        // the call.
        atlas[key].assign(pixels.begin(), pixels.end());
        return true;
    }
    void show_sprite(std::uint64_t key, const Rect& r, float) override { record("map", key, r); }
    void show_hud_sprite(std::uint64_t key, const Rect& r, float) override { record("hud", key, r); }
    void show_sprite_silhouette(std::uint64_t key, const Rect& r, const kemu::graphics::Color&) override {
        record("outline", key, r);
    }
    void show_aura(const Rect& r, const kemu::graphics::Color&) override { record("aura", 0, r); }
    // Plain text leaves no trace here, so a test that expects a recorded text also proves it came
    // through the outlined call.
    void queue_text(std::string_view, const kemu::graphics::Color&, float, float, float) override {}
    void queue_world_outlined_text(std::string_view t, const kemu::graphics::Color&, const kemu::graphics::Color& outline,
                                   kemu::graphics::FontStyle, float x, float y, float) override {
        // Text has no atlas key and no measured size, so key 0 and an empty rectangle at its
        // position stand in.
        record(std::string(t), 0, {x, y, 0, 0});
        outlines.push_back(outline);
    }
    void record(std::string what, std::uint64_t key, const Rect& r) {
        shown.emplace_back(std::move(what), key);
        rects.push_back(r);
    }
};

// With one cell, one pattern and one phase, the list needs one sprite per layer: {1, 2} with two
// layers is base sprite 1 and colour mask 2. A test that widens the type afterwards must supply a
// sprite for each added cell.
ThingType outfit_type(std::uint8_t layers, std::vector<std::uint16_t> sprites) {
    ThingType t;
    t.category = kemu::dat::ThingCategory::Outfit;
    t.width = t.height = t.pattern_x = t.pattern_y = t.pattern_z = t.phases = 1;
    t.layers = layers;
    t.sprites = std::move(sprites);
    return t;
}

TEST(SpriteCells, FitCellsCentresTheBlock) {
    // The cell side is the smaller of 64 / 2 and 32 / 2, so 16. The 32 x 32 block is centred with
    // 16 pixels free on either side. Columns count leftwards and rows upwards, which puts cell (0,
    // 0) at the bottom right, x = 32 and y = 16.
    const auto cells = fit_cells(2, 2, {0, 0, 64, 32});
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0], (PlacedCell{0, 0, {32, 16, 16, 16}}));
    EXPECT_EQ(cells[3], (PlacedCell{1, 1, {16, 0, 16, 16}}));
    // A grid of zero by zero counts as one cell that fills the rectangle.
    EXPECT_EQ(fit_cells(0, 0, {0, 0, 10, 10}), (std::vector<PlacedCell>{{0, 0, {0, 0, 10, 10}}}));
}

TEST(SpriteCells, OpaqueBoundsZoomToTheCellsThatShow) {
    // 2 x 2 cells; only the bottom-right cell (column 0, row 0) is opaque.
    const auto sprites = vandel::testing::sprite_store({{OpaqueBlock{}}, {}, {}, {}});
    ThingType t = outfit_type(1, {1, 2, 3, 4});
    t.width = t.height = 2;
    const auto bounds = thing_alpha_bounds(sprites, t, {});
    ASSERT_TRUE(bounds);
    // Bounds are edges, not a size: the grid is 64 x 64 sprite pixels and its bottom-right cell
    // spans 32 to 64 on both axes.
    EXPECT_EQ(*bounds, (PixelBounds{32, 32, 64, 64}));
    EXPECT_EQ(fit_bounds_cells(2, 2, bounds, {0, 0, 64, 64}), (std::vector<PlacedCell>{{0, 0, {0, 0, 64, 64}}}));
    // Empty bounds fall back to the whole grid.
    EXPECT_EQ(fit_bounds_cells(2, 2, PixelBounds{5, 5, 5, 9}, {0, 0, 64, 64}).size(), 4u);
    // Sprites 2 to 4 are fully transparent, so there is nothing to bound.
    t.sprites = {2, 3, 4, 2};
    EXPECT_FALSE(thing_alpha_bounds(sprites, t, {}));
}

TEST(SpriteCells, AtlasKeysOfPlainColouredAndSilhouetteCells) {
    const auto sprites = vandel::testing::sprite_store({{OpaqueBlock{}}, {OpaqueBlock{0, 0, 8, 8, 255, 255, 0}}, {}});
    const std::uint64_t colours = outfit_colours(1, 2, 3, 4);
    // Bit 63 marks a coloured cell, the four colours take separate bytes from bit 16 upwards, and
    // the low 16 bits hold the base sprite's id. A plain cell's key is the bare sprite id, so the
    // two kinds can't collide.
    const std::uint64_t coloured_key = (std::uint64_t{1} << 63) | (std::uint64_t{4} << 40) | (std::uint64_t{3} << 32) |
                                       (std::uint64_t{2} << 24) | (std::uint64_t{1} << 16) | 1u;
    // Colouring needs two layers, nonzero colours and a mask with opaque pixels. Sprite 3 is
    // empty, so the last case falls back to the plain key 1.
    const struct {
        const char* what;
        ThingType type;
        std::uint64_t colours;
        bool hud;
        std::pair<std::string, std::uint64_t> shown;
    } cases[] = {
        {"two layers coloured", outfit_type(2, {1, 2}), colours, false, {"map", coloured_key}},
        {"coloured on the HUD", outfit_type(2, {1, 2}), colours, true, {"hud", coloured_key}},
        {"no colouring asked", outfit_type(2, {1, 2}), 0, false, {"map", 1}},
        {"one layer never coloured", outfit_type(1, {1}), colours, false, {"map", 1}},
        {"empty mask draws plain", outfit_type(2, {1, 3}), colours, true, {"hud", 1}},
    };
    for (const auto& c : cases) {
        // A fresh target per case keeps an earlier case's atlas entries from hiding a missing
        // upload.
        RecordingTarget target;
        place_outfit_cell(target, sprites, c.type, {}, {}, 0, 1.0f, c.colours, {0, 0, 32, 32}, c.hud);
        ASSERT_EQ(target.shown.size(), 1u) << c.what;
        EXPECT_EQ(target.shown[0], c.shown) << c.what;
    }

    // A silhouette is black where the sprite is opaque, under its own key.
    kemu::dat::Things things;
    auto& outfits = things.lists[std::size_t(kemu::dat::ThingCategory::Outfit)];
    outfits.resize(2);
    outfits[0].placeholder = true;
    outfits[1] = outfit_type(1, {2});
    RecordingTarget target;
    draw_outfit_silhouette(target, things, sprites, 1, {0, 0, 32, 32});
    // The top byte 0x5B leaves bit 63 clear, so a silhouette shares no key with a coloured cell,
    // nor with a plain id of at most 16 bits.
    const std::uint64_t key = (std::uint64_t{0x5B} << 56) | 2u;
    ASSERT_EQ(target.shown, (std::vector<std::pair<std::string, std::uint64_t>>{{"hud", key}}));
    const auto& pixels = target.atlas.at(key);
    EXPECT_EQ((std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<std::uint8_t>{0, 0, 0, 255}));
    // Sprite 2 is opaque only in its first 8 columns, so the alpha of pixel 9 in the top row stays
    // 0.
    EXPECT_EQ(pixels[4 * 9 + 3], 0);
    draw_outfit_silhouette(target, things, sprites, 0, {0, 0, 32, 32});  // placeholder: nothing
    draw_outfit_silhouette(target, things, sprites, 7, {0, 0, 32, 32});  // outside the table: nothing
    EXPECT_EQ(target.shown.size(), 1u);
}

TEST(SpriteCells, FullAtlasSkipsNewCellsButDrawsKnownOnes) {
    const auto sprites = vandel::testing::sprite_store({{OpaqueBlock{}}, {OpaqueBlock{}}});
    ThingType t = outfit_type(1, {1, 2});
    t.width = 2;
    RecordingTarget target;
    target.capacity = 1;
    place_overlay_cells(target, sprites, t, 0, 0, 0, 64, 64, 1.0f, 32, 0);
    ASSERT_EQ(target.shown.size(), 1u);  // the second cell's upload was refused
    EXPECT_EQ(target.shown[0].second, 1u);
    EXPECT_EQ(target.rects[0], (Rect{64, 64, 32, 32}));
    // Only the record is cleared; the atlas still holds sprite 1, so the second pass shows it
    // without an upload while sprite 2 is refused again.
    target.shown.clear();
    place_overlay_cells(target, sprites, t, 0, 0, 0, 64, 64, 1.0f, 32, 0);
    EXPECT_EQ(target.shown.size(), 1u);
}

TEST(SpriteCells, OverlayCellsShiftByDisplacementAndTileScale) {
    const auto sprites = vandel::testing::sprite_store({{OpaqueBlock{}}, {OpaqueBlock{}}});
    ThingType t = outfit_type(1, {1, 2});
    t.width = 2;
    t.flags |= std::uint64_t{1} << kemu::dat::flag::displacement;
    t.displacement = kemu::dat::Displacement{8, 8};
    RecordingTarget target;
    // The last two arguments are the square size in screen pixels and an extra shift in sprite
    // pixels, which adds to the displacement on both axes.
    place_overlay_cells(target, sprites, t, 0, 0, 0, 100, 100, 1.0f, 64, 8);
    // (8 + 8) sprite pixels at 64 / 32 = 32 screen pixels; column 1 one tile further left.
    EXPECT_EQ(target.rects, (std::vector<Rect>{{68, 68, 64, 64}, {4, 68, 64, 64}}));
}

TEST(SpriteCells, OutlinesAndOutlinedTextSurroundTheirOriginal) {
    const auto sprites = vandel::testing::sprite_store({{OpaqueBlock{}}});
    RecordingTarget target;
    place_silhouette_cell(target, sprites, outfit_type(1, {1}), 0, 0, {}, 0, {10, 10, 32, 32}, {});
    // Eight copies surround the original at a distance of 2 pixels: the first lies at 10 - 2 = 8
    // to the left, the last at 12, 12 to the lower right.
    ASSERT_EQ(target.rects.size(), 8u);
    EXPECT_EQ(target.rects[0], (Rect{8, 10, 32, 32}));
    EXPECT_EQ(target.rects[7], (Rect{12, 12, 32, 32}));
    target.rects.clear();
    queue_outlined_world_text_styled(target, "Ann", {1, 1, 1, 0.5f}, kemu::graphics::FontStyle::Bold, 5, 5, 12);
    // One outlined text at the text's place; the outline black with the text's alpha.
    EXPECT_EQ(target.rects, (std::vector<Rect>{{5, 5, 0, 0}}));
    EXPECT_EQ(target.outlines, (std::vector<kemu::graphics::Color>{{0, 0, 0, 0.5f}}));
}

TEST(CreatureHit, CoversOnlyOpaquePixels) {
    // Sprite 1: opaque only in its top-left 16 x 16 pixels.
    const auto sprites = vandel::testing::sprite_store({{OpaqueBlock{0, 0, 16, 16}}});
    // Each 32-pixel sprite is drawn at twice its size, so its opaque part covers 32 screen pixels.
    // At 131.9 the lookup gives (131.9 - 100) / 2 = 15.95, still column 15; at 150 it gives 25,
    // which is transparent.
    const CreatureHit hit{7, {{{100, 100, 64, 64}, 1}, {{36, 100, 64, 64}, 1}}};
    EXPECT_TRUE(hit.covers(sprites, 100, 100));
    EXPECT_TRUE(hit.covers(sprites, 131.9f, 131.9f));
    EXPECT_FALSE(hit.covers(sprites, 150, 150));  // transparent corner of the first cell ...
    EXPECT_TRUE(hit.covers(sprites, 40, 110));    // ... the other cell's opaque pixel
    EXPECT_FALSE(hit.covers(sprites, 164, 100));  // right edge is outside
    EXPECT_FALSE((CreatureHit{7, {{{0, 0, 64, 64}, 9}}}).covers(sprites, 1, 1));  // no such sprite
}

TEST(PlayerView, EffectivePositionAndFacing) {
    using P = kemu::game::world::Position;
    // Each axis is limited on its own: x stays at 0 instead of wrapping below it, while y still
    // moves from 5 to 6. The next case does the same at the upper end, 65535.
    EXPECT_EQ(effective_player_pos({0, 5, 7}, std::pair{-1, 1}), (P{0, 6, 7}));
    EXPECT_EQ(effective_player_pos({65535, 5, 7}, std::pair{1, -1}), (P{65535, 4, 7}));
    EXPECT_EQ(effective_player_pos({3, 5, 7}, std::nullopt), (P{3, 5, 7}));
    vandel::testing::SnapshotBuilder b;
    auto c = vandel::testing::creature(42);
    c.direction = 3;
    // The creature shares its square with an item, so the facing has to be found by creature id
    // among the things there.
    b.item({100, 100, 7}, 200).creature({100, 100, 7}, c);
    EXPECT_EQ(map_creature_facing(b.world(), 42), 3);
    EXPECT_FALSE(map_creature_facing(b.world(), 43));
}

}  // namespace
