#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world.hpp"

namespace kemu::game::world {
namespace {

Tile ground(std::uint16_t id) { return Tile{Item{id, 0}}; }

TEST(WorldMap, KeepsOnlyNonEmptyTilesAndForgetsRemovedOnes) {
    WorldMap map({100, 100, 7});
    const Position a{100, 100, 7};
    const Position b{107, 100, 7};  // same chunk column edge
    const Position c{108, 100, 7};  // next chunk
    map.insert_tile(a, ground(1));
    map.insert_tile(b, ground(2));
    map.insert_tile(c, ground(3));
    EXPECT_EQ(map.tile_count(), 3u);
    ASSERT_NE(map.tile(c), nullptr);
    EXPECT_EQ(*map.tile(c), ground(3));

    map.insert_tile(a, Tile{});  // an empty tile is no tile
    map.insert_tile(c, std::nullopt);
    map.insert_tile({1, 1, 1}, std::nullopt);  // nothing there: nothing happens
    EXPECT_EQ(map.tile(a), nullptr);
    EXPECT_EQ(map.tile(c), nullptr);
    EXPECT_EQ(map.tile_count(), 1u);

    map.edit_tile(b, [](Tile& t) { t.clear(); });
    map.edit_tile({5, 5, 5}, [](Tile&) {});  // creating and leaving empty keeps nothing
    EXPECT_EQ(map.tile_count(), 0u);
    EXPECT_EQ(map, WorldMap({100, 100, 7}));
}

TEST(WorldMap, IteratesByFloorThenChunkThenSquare) {
    WorldMap map;
    const std::vector<Position> inserted{{9, 0, 7}, {0, 9, 7}, {0, 0, 8}, {7, 8, 7}, {8, 7, 7}, {0, 0, 7}, {1, 0, 7}};
    for (std::size_t i = 0; i < inserted.size(); ++i) map.insert_tile(inserted[i], ground(std::uint16_t(i + 1)));
    std::vector<Position> seen;
    map.for_each_tile([&](Position p, const Tile&) { seen.push_back(p); });
    const std::vector<Position> expected{{0, 0, 7}, {1, 0, 7}, {0, 9, 7}, {7, 8, 7}, {8, 7, 7}, {9, 0, 7}, {0, 0, 8}};
    EXPECT_EQ(seen, expected);
}

TEST(WorldMap, EditTilesIfChangesOnlyTheChosenTilesAndDropsEmptiedOnes) {
    WorldMap map;
    Creature goblin;
    goblin.id = 5;
    map.insert_tile({10, 10, 7}, Tile{Item{100, 0}, goblin});
    map.insert_tile({40, 40, 7}, Tile{goblin});
    map.insert_tile({60, 40, 7}, Tile{Item{101, 0}});
    const WorldMap before = map.share();
    map.edit_tiles_if(
        [](Position, const Tile& t) {
            return std::ranges::any_of(t, [](const Thing& th) { return std::holds_alternative<Creature>(th); });
        },
        [](Position, Tile& t) { std::erase_if(t, [](const Thing& th) { return std::holds_alternative<Creature>(th); }); });
    EXPECT_EQ(map.tile_count(), 2u);
    EXPECT_EQ(*map.tile({10, 10, 7}), (Tile{Item{100, 0}}));
    EXPECT_EQ(map.tile({40, 40, 7}), nullptr);
    EXPECT_EQ(map.tile({60, 40, 7}), before.tile({60, 40, 7})) << "a tile nobody chose stays shared";
    EXPECT_EQ(before.tile_count(), 3u) << "the shared copy is untouched";
}

// A plain copy must be independent even of chunks the original was still changing in place.
TEST(WorldMap, CopiesAreIndependentValuesBothWays) {
    WorldMap original;
    original.insert_tile({1, 1, 7}, ground(1));
    WorldMap copy = original;
    original.insert_tile({1, 1, 7}, ground(2));
    original.insert_tile({2, 1, 7}, ground(3));
    EXPECT_EQ(*copy.tile({1, 1, 7}), ground(1));
    EXPECT_EQ(copy.tile({2, 1, 7}), nullptr);

    WorldMap shared = original.share();
    shared.insert_tile({1, 1, 7}, ground(9));
    EXPECT_EQ(*original.tile({1, 1, 7}), ground(2)) << "changing a shared copy must not reach the original";
    EXPECT_NE(shared, original);
    shared.insert_tile({1, 1, 7}, ground(2));
    EXPECT_EQ(shared, original);
}

TEST(Position, LogFormNamesEveryField) {
    EXPECT_EQ(to_string(Position{100, 200, 7}), "Position { x: 100, y: 200, z: 7 }");
}

}  // namespace
}  // namespace kemu::game::world
