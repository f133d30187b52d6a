// Gathering light sources for the light map: the lights of a tile, far lights, the floor-ordered list with
// its per-cell start indices, the rainbow ring and the smoothing of the ambient level.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "client/app/render/light.hpp"
#include "game/game_state.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace std::chrono_literals;
using namespace vandel::app::render::light;
using kemu::game::world::Light;
using kemu::game::world::Thing;
using vandel::testing::creature;

constexpr std::uint32_t player = 0x10000001;
constexpr std::uint16_t ground = 100, torch = 101, bright = 102;

kemu::dat::Things light_types() {
    auto t = vandel::testing::scene_types({{ground, {0}}, {torch, {21}}, {bright, {21}}});
    vandel::testing::item_type(t, torch).light = kemu::dat::Light{5, 206};
    vandel::testing::item_type(t, bright).light = kemu::dat::Light{300, 400};
    return t;
}

TEST(TileLights, ItemsCreaturesPlayerAndSkulls) {
    const auto types = light_types();
    const struct {
        const char* what;
        std::vector<Thing> things;
        bool ground;
        std::vector<LightPair> lights;
    } cases[] = {
        {"ground alone", {kemu::game::world::Item{ground, 0}}, true, {}},
        {"item lights, capped", {kemu::game::world::Item{torch, 0}, kemu::game::world::Item{bright, 0}}, false,
         {{5, 206}, {255, 255}}},
        {"player without light", {creature(player, 220, {0, 0})}, false, {{2, 215}}},
        {"player's weak light", {creature(player, 220, {1, 40})}, false, {{2, 40}}},
        {"player's odd colour", {creature(player, 220, {6, 230})}, false, {{6, 215}}},
        {"player's rainbow", {creature(player, 220, {6, 254})}, false, {{2, 215}}},
        {"other creature", {creature(7, 220, {3, 20})}, false, {{3, 20}}},
        {"other rainbow", {creature(7, 220, {3, 254})}, false, {}},
        {"other dark", {creature(7, 220, {0, 20})}, false, {}},
        {"skull 1", {creature(7, 220, {}, 1)}, false, {{8, 210}}},
        {"skull 2", {creature(7, 220, {}, 2)}, false, {}},
        {"skull 5 after own light", {creature(7, 220, {3, 20}, 5)}, false, {{3, 20}, {7, 86}}},
        {"monster never has a skull light", {creature(0x40000000, 220, {}, 1)}, false, {}},
        {"turn marker", {kemu::game::world::CreatureTurn{7, 1}}, false, {}},
    };
    for (const auto& c : cases) {
        // The stack as the light pass reads it: a square of the map.
        const kemu::game::world::Position at{100, 100, 7};
        kemu::game::world::WorldMap map(at);
        auto things = c.things;
        map.set_tile(at, things);
        ASSERT_NE(map.tile(at), nullptr) << c.what;
        const auto [has_ground, lights] = tile_lights(*map.tile(at), player, types);
        EXPECT_EQ(has_ground, c.ground) << c.what;
        EXPECT_EQ(lights, c.lights) << c.what;
    }
}

TEST(GatherLights, DeepestFloorFirstAndStartIndicesOfTheHighestCover) {
    // Floors 9, 7 and 6 in one cell with 2, 3 and 1 lights, the player on floor 7.
    const std::vector<LitTile> tiles = {
        {{{1, 1}}, 3, 2, true, 6},
        {{{2, 2}, {3, 3}, {4, 4}}, 3, 2, true, 7},
        {{{5, 5}, {6, 6}}, 3, 2, true, 9},
        {{{7, 7}}, 18, 2, true, 9},  // outside the grid: lights only
        {{{8, 8}}, -1, 2, true, 7},
    };
    const auto g = gather_lights(tiles, 18, 14, 7);
    std::vector<std::uint8_t> levels;
    for (const auto& l : g.lights) levels.push_back(l.level);
    EXPECT_EQ(levels, (std::vector<std::uint8_t>{5, 6, 7, 2, 3, 4, 8, 1}));
    const std::size_t cell = 2 * 18 + 3;
    EXPECT_EQ(g.cover_start[cell], 7u);        // floor 6 wrote last
    EXPECT_EQ(g.player_floor_start[cell], 3u);  // floor 9 wrote 0, floor 7 the above-ground start 3
    EXPECT_FLOAT_EQ(g.lights[0].x, 3.5f);
    EXPECT_FLOAT_EQ(g.lights[0].y, 2.5f);
    for (std::size_t i = 0; i < g.cover_start.size(); ++i) {
        if (i != cell) {
            EXPECT_EQ(g.cover_start[i], 0u) << i;
        }
    }

    const auto none = gather_lights({}, 18, 14, 7);
    EXPECT_TRUE(none.lights.empty());
    EXPECT_EQ(none.cover_start, std::vector<std::uint64_t>(252, 0));
    EXPECT_EQ(none.player_floor_start, std::vector<std::uint64_t>(252, 0));
}

TEST(LitTiles, DrawnTilesAndFarLights) {
    const auto types = light_types();
    const kemu::game::world::Position centre{100, 100, 7};
    vandel::testing::SnapshotBuilder b(centre, player);
    b.item(centre, ground).creature(centre, creature(player));
    b.item({101, 100, 7}, torch);
    b.item({100, 100, 5}, torch);    // above the first visible floor
    b.item({130, 100, 7}, torch);    // off the grid
    b.item({102, 100, 7}, 200);      // neither light nor ground: left out
    const auto tiles = lit_tiles(b.world(), 6, centre, player, types);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0], (LitTile{{{2, 215}}, 8, 6, true, 7}));
    EXPECT_EQ(tiles[1], (LitTile{{{5, 206}}, 9, 6, false, 7}));

    const std::vector<kemu::game::FarLight> far = {
        {100, 92, 7, 2, 254},  // two rows above the grid (v = -1.5): reaches with level 2
        {100, 92, 7, 1, 30},   // ... not with level 1
        {100, 100, 5, 9, 30},  // above the first visible floor
        {101, 100, 7, 9, 30},  // on a tile the map shows
        {103, 100, 7, 9, 30},  // inside, on a square the map lacks
    };
    const auto lit = far_lit_tiles(far, 6, centre, &b.world());
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_EQ(lit[0], (LitTile{{{2, 215}}, 8, -2, false, 7}));
    EXPECT_EQ(lit[1], (LitTile{{{9, 30}}, 11, 6, false, 7}));
    EXPECT_EQ(far_lit_tiles(far, 6, centre, nullptr).size(), 3u);  // no map: the shown tile's light passes too
}

TEST(RainbowLights, RingTurnsOnceEverySixSeconds) {
    const auto ring = rainbow_lights(3, 8.5f, 6.5f, 0.0f);
    ASSERT_EQ(ring.size(), 12u);
    EXPECT_NEAR(ring[0].x, 8.5f, 1e-5f);
    EXPECT_NEAR(ring[0].y, 6.5f - 2.2f, 1e-5f);
    EXPECT_EQ(ring[0].colour, 180);
    EXPECT_EQ(ring[0].level, 5);
    EXPECT_NEAR(ring[6].y, 6.5f - 3.6f, 1e-5f);
    EXPECT_EQ(ring[11].colour, 113);
    const auto later = rainbow_lights(9, 8.5f, 6.5f, 1.5f);  // a quarter turn: straight right
    EXPECT_NEAR(later[0].x, 8.5f + 2.2f, 1e-5f);
    EXPECT_NEAR(later[0].y, 6.5f, 1e-5f);
    EXPECT_EQ(later[0].level, 7);
}

TEST(LightFade, SmallChangesFadeOverTenSecondsBigOnesAtOnce) {
    const kemu::base::SteadyTime t0{100s};
    LightFade fade;
    EXPECT_EQ(fade.sample(200, t0), 200);
    EXPECT_EQ(fade.sample(180, t0), 200);
    EXPECT_EQ(fade.sample(180, t0 + 5s), 190);
    EXPECT_EQ(fade.sample(180, t0 + 10s), 180);
    EXPECT_EQ(fade.sample(180, t0 + 60s), 180);

    LightFade jump;
    jump.sample(200, t0);
    EXPECT_EQ(jump.sample(150, t0 + 1s), 150);

    // Mid-fade at 190: a new level 40 away starts a new fade from 190, 41 away jumps.
    LightFade a;
    a.sample(200, t0);
    a.sample(180, t0);
    EXPECT_EQ(a.sample(150, t0 + 5s), 190);
    EXPECT_EQ(a.sample(150, t0 + 10s), 170);
    LightFade b;
    b.sample(200, t0);
    b.sample(180, t0);
    EXPECT_EQ(b.sample(149, t0 + 5s), 149);
}

}  // namespace
