// The house preview scene: a preview whose items the type table can draw becomes one world tile per preview
// tile, in stack order; a preview naming an item the client cannot draw (past the list, a placeholder, no
// sprite) or breaking a floor or tile rule gives no scene; a floor is drawn with its cells counted from its
// north-west corner, and items spreading up and left own the cells they cover by the larger x + y, then x,
// whatever order the tiles come in.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/cyclopedia/houses/preview_scene.hpp"
#include "support/type_table.hpp"

namespace kemu::game::testing::preview_scene {
namespace {

namespace h = cyclopedia::houses;

constexpr std::uint16_t floor_id = 101, table_id = 102, chair_id = 103, big_id = 104, bare_id = 105;

// Ground, two small items and a 2 x 2 item spreading over its neighbours; 105 has no sprite.
dat::Things types() {
    auto things = item_table({{floor_id, {dat::flag::ground}}, {table_id}, {chair_id, {dat::flag::on_top}},
                              {big_id, {dat::flag::lying_corpse}, std::nullopt, std::nullopt, std::nullopt, 2, 2}, {bare_id}});
    for (const std::uint16_t id : {floor_id, table_id, chair_id, big_id}) {
        things.lists[std::size_t(dat::ThingCategory::Item)][id].sprites = {0, 1};
    }
    return things;
}

h::HouseTile tile(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::vector<h::HouseItem> top = {}) {
    return h::HouseTile{x, y, z, h::HouseItem{floor_id, 1}, std::move(top), {}};
}

// Two floors: z 7 of 3 x 2 tiles at (100, 200) and z 6 with one tile.
h::HousePreview preview() {
    h::HousePreview p;
    p.version = "p1";
    p.house_id = 9;
    p.floors = {{6, 100, 200, 1, 1, 1}, {7, 100, 200, 3, 2, 6}};
    for (std::uint16_t y = 200; y < 202; ++y) {
        for (std::uint16_t x = 100; x < 103; ++x) p.tiles.push_back(tile(x, y, 7));
    }
    p.tiles.push_back(tile(100, 200, 6));
    return p;
}

TEST(HousePreviewScene, ADrawablePreviewGivesOneTilePerPreviewTileInStackOrder) {
    const auto things = types();
    auto p = preview();
    p.tiles[4].top = {{table_id, 1}, {chair_id, 3}};
    const auto scene = h::HousePreviewScene::make(p, things);
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->tiles.size(), p.tiles.size());
    EXPECT_EQ(scene->version, "p1");
    EXPECT_EQ(scene->house_id, 9u);
    for (const auto& t : p.tiles) EXPECT_TRUE(scene->tile({t.x, t.y, t.z})) << t.x << "," << t.y;
    EXPECT_FALSE(scene->tile({103, 200, 7}));
    const world::Tile stacked{world::Item{floor_id, 1}, world::Item{table_id, 1}, world::Item{chair_id, 3}};
    EXPECT_EQ(*scene->tile({101, 201, 7}), stacked);
}

TEST(HousePreviewScene, AnItemTheClientCannotDrawOrABrokenRuleGivesNoScene) {
    const auto things = types();
    struct Case {
        const char* name;
        void (*damage)(h::HousePreview&);
    };
    const Case cases[] = {
        {"item past the list", [](h::HousePreview& p) { p.tiles[0].top = {{500, 1}}; }},
        {"placeholder item", [](h::HousePreview& p) { p.tiles[0].ground = h::HouseItem{99, 1}; }},
        {"type without a sprite", [](h::HousePreview& p) { p.tiles[0].top = {{bare_id, 1}}; }},
        {"nine items on a tile", [](h::HousePreview& p) { p.tiles[0].top.assign(8, {table_id, 1}); }},
        {"tile outside its floor", [](h::HousePreview& p) { p.tiles[0].x = 103; }},
        {"two tiles at one position", [](h::HousePreview& p) { p.tiles[1].x = 100; }},
        {"tile count that does not match", [](h::HousePreview& p) { p.floors[1].tile_count = 5; }},
        {"floors out of order", [](h::HousePreview& p) { std::swap(p.floors[0], p.floors[1]); }},
    };
    ASSERT_TRUE(h::HousePreviewScene::make(preview(), things));
    for (const auto& c : cases) {
        auto p = preview();
        c.damage(p);
        EXPECT_FALSE(h::HousePreviewScene::make(p, things)) << c.name;
    }
}

TEST(HousePreviewScene, AFloorIsDrawnFromItsNorthWestCorner) {
    const auto things = types();
    const auto scene = h::HousePreviewScene::make(preview(), things);
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->draw_floor(5, things).empty());
    const auto upper = scene->draw_floor(6, things);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0].position, (world::Position{100, 200, 6}));
    EXPECT_EQ(upper[0].column, 0);
    EXPECT_EQ(upper[0].row, 0);
    const auto ground = scene->draw_floor(7, things);
    ASSERT_EQ(ground.size(), 6u);
    for (const auto& t : ground) {
        EXPECT_EQ(t.position.z, 7);
        EXPECT_EQ(t.column, t.position.x - 100);
        EXPECT_EQ(t.row, t.position.y - 200);
    }
}

// Large items at (5, 5), (5, 4) and (6, 4): (4, 4) stays with (5, 5) (sum 10 over 9), (5, 4) passes to (6, 4)
// (sum 10, larger x). An item on top standing in a covered cell is drawn with its owner, after the owner's own
// large item, in every visiting order of the tiles.
TEST(HousePreviewScene, CoveredCellsGoToTheLargerSumThenTheLargerX) {
    const auto things = types();
    for (int order = 0; order < 6; ++order) {
        h::HousePreview p;
        p.version = "v";
        p.floors = {{7, 0, 0, 8, 8, 0}};
        std::vector<std::pair<std::uint16_t, std::uint16_t>> bigs{{5, 5}, {5, 4}, {6, 4}};
        for (int i = 0; i < order; ++i) std::next_permutation(bigs.begin(), bigs.end());
        for (const auto& [x, y] : bigs) {
            std::vector<h::HouseItem> top{{big_id, 1}};
            if (x == 5 && y == 4) top.push_back({chair_id, 2});
            p.tiles.push_back(tile(x, y, 7, std::move(top)));
        }
        p.tiles.push_back(tile(4, 4, 7, {{chair_id, 1}}));
        p.floors[0].tile_count = static_cast<std::uint32_t>(p.tiles.size());
        const auto scene = h::HousePreviewScene::make(p, things);
        ASSERT_TRUE(scene);
        const auto list = scene->draw_floor(7, things);
        const auto at = [&](std::uint16_t id, std::int64_t x, std::int64_t y) {
            return std::ranges::find_if(list, [&](const view::VisibleThing& t) {
                       const auto* item = std::get_if<view::VisibleItem>(&t.what);
                       return item && item->id == id && t.column == x && t.row == y;
                   }) - list.begin();
        };
        // The chair at (4, 4) goes with (5, 5), after the large item of (5, 4); the chair at (5, 4) goes with (6, 4).
        EXPECT_GT(at(chair_id, 4, 4), at(big_id, 5, 4)) << order;
        EXPECT_GT(at(chair_id, 4, 4), at(big_id, 5, 5)) << order;
        EXPECT_GT(at(chair_id, 5, 4), at(big_id, 6, 4)) << order;
    }
}

}  // namespace
}  // namespace kemu::game::testing::preview_scene
