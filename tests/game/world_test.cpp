#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "game/world.hpp"
#include "support/wire.hpp"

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

// A plain copy must be independent even of chunks the original was still changing in place.
TEST(WorldMap, CopiesAreIndependentValuesBothWays) {
    WorldMap original;
    original.insert_tile({1, 1, 7}, ground(1));
    WorldMap copy = original;
    original.insert_tile({1, 1, 7}, ground(2));
    original.insert_tile({2, 1, 7}, ground(3));
    EXPECT_EQ(*copy.tile({1, 1, 7}), ground(1));
    EXPECT_EQ(copy.tile({2, 1, 7}), nullptr);

    WorldMap shared = original;
    shared.insert_tile({1, 1, 7}, ground(9));
    EXPECT_EQ(*original.tile({1, 1, 7}), ground(2)) << "changing a shared copy must not reach the original";
    EXPECT_NE(shared, original);
    shared.insert_tile({1, 1, 7}, ground(2));
    EXPECT_EQ(shared, original);
}

// The fixture table plus a wall (drawn at the bottom) at 105; 106 lies past the table.
constexpr std::uint16_t wall_id = 105;
constexpr std::uint16_t past_id = 106;
const dat::Things& things() {
    static const dat::Things table = [] {
        dat::Things t = testing::tiny_things();
        dat::ThingType wall;
        wall.id = wall_id;
        wall.flags = std::uint64_t{1} << dat::flag::on_bottom;
        t.lists[std::size_t(dat::ThingCategory::Item)].push_back(wall);
        return t;
    }();
    return table;
}

Creature creature(std::uint32_t id, std::uint16_t speed = 0) {
    Creature c;
    c.id = id;
    c.speed = speed;
    return c;
}

// Snapshots taken and let go of in every pattern a session produces (held until the next, several held,
// all let go of, many chunks changed between two) while the map keeps changing: each snapshot keeps what it
// showed, the map matches a plain table of its squares, and the newest snapshot shares every square the
// change after it did not touch.
TEST(WorldMap, SnapshotsStayValuesHoweverTheyAreTakenAndLetGoOf) {
    using Plain = std::map<std::tuple<int, int, int>, Tile>;
    const auto plain = [](const WorldMap& map) {
        Plain squares;
        map.for_each_tile([&](Position p, const TileView& t) { squares[{p.x, p.y, p.z}] = t.to_tile(); });
        return squares;
    };
    struct Held {
        WorldMap map;
        Plain shown;
    };
    // Per round: how many chunks change (from one to every chunk of the 6 x 6 here) and how many
    // snapshots stay held afterwards (0 lets go of all, so the map is left alone with what it shared).
    struct Round {
        int chunks_changed;
        std::size_t keep;
    };
    const std::vector<Round> rounds = {{1, 1}, {1, 1}, {2, 3}, {1, 0}, {1, 1}, {30, 1}, {1, 1}, {36, 2}, {3, 0},
                                       {1, 2}, {20, 1}, {1, 0}, {1, 0}, {5, 4}, {2, 1}, {36, 0}, {1, 1}};
    WorldMap map({100, 100, 7});
    Plain expected;
    for (std::uint16_t x = 80; x < 128; ++x)
        for (std::uint16_t y = 80; y < 128; ++y) {
            map.insert_tile({x, y, 7}, ground(100));
            expected[{x, y, 7}] = ground(100);
        }
    std::vector<Held> held;
    std::mt19937 pick(5);
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        // Changes: an item on a square of each changed chunk, a creature on some, and a square emptied.
        for (int c = 0; c < rounds[r].chunks_changed; ++c) {
            const Position p{std::uint16_t(80 + (c / 6) * 8 + pick() % 8), std::uint16_t(80 + (c % 6) * 8 + pick() % 8), 7};
            if (pick() % 3 == 0) {
                Creature rat = creature(0x40000000 + std::uint32_t(r * 100 + c));
                map.add_thing(p, 1, rat);
                auto& t = expected[{p.x, p.y, p.z}];
                t.insert(t.begin() + std::min<std::ptrdiff_t>(1, std::ssize(t)), rat);
            } else if (pick() % 5 == 0) {
                map.remove_tile(p);
                expected.erase({p.x, p.y, p.z});
            } else {
                map.add_thing(p, 0, Item{200, std::uint8_t(r)});
                auto& t = expected[{p.x, p.y, p.z}];
                t.insert(t.begin(), Item{200, std::uint8_t(r)});
            }
        }
        ASSERT_EQ(plain(map), expected) << "round " << r;
        held.push_back({WorldMap(map), expected});
        // A square no round touches lies in the same place in the map and its newest snapshot.
        map.add_thing({81, 81, 8}, 0, Item{300, 1});
        map.remove_tile({81, 81, 8});
        EXPECT_EQ(map.tile({127, 127, 7}), held.back().map.tile({127, 127, 7})) << "round " << r;
        // Let go of the snapshots past those kept, oldest, newest or in between by turns.
        while (held.size() > rounds[r].keep) {
            const std::size_t at = r % 3 == 0 ? 0 : r % 3 == 1 ? held.size() - 1 : held.size() / 2;
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (const Held& h : held) EXPECT_EQ(plain(h.map), h.shown) << "round " << r;
    }
}

TEST(WorldMap, AMovedCreatureStandsAboveGroundsAndBottomItemsAndBelowCreaturesAndOtherItems) {
    namespace item = testing::item;
    const Position from{10, 10, 7}, to{11, 10, 7};
    struct Case {
        Item below_or_above;
        bool below;  // the item stays under the creature
    };
    const Case cases[] = {
        {Item{item::ground, 0}, true},       {Item{wall_id, 0}, true},           // ground; drawn at the bottom
        {Item{item::stackable, 5}, false},   {Item{past_id, 0}, false},          // a plain item; no type at all
        {Item{item::placeholder, 0}, false},                                      // a placeholder type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.below_or_above.id);
        WorldMap map;
        map.insert_tile(from, Tile{creature(1)});
        map.insert_tile(to, Tile{c.below_or_above});
        ASSERT_TRUE(map.move_creature(from, 0, to, std::nullopt, things()));
        EXPECT_EQ(*map.tile(to), c.below ? (Tile{c.below_or_above, creature(1)}) : (Tile{creature(1), c.below_or_above}));
        EXPECT_EQ(map.tile(from), nullptr);
    }

    // On a full square: above the ground and the wall, below the creature already there.
    WorldMap map;
    map.insert_tile(from, Tile{Item{item::ground, 0}, creature(1)});
    map.insert_tile(to, Tile{Item{item::ground, 0}, Item{wall_id, 0}, creature(2), Item{past_id, 0}, Item{item::stackable, 5}});
    ASSERT_TRUE(map.move_creature(from, 1, to, std::nullopt, things()));
    const Tile expected{Item{item::ground, 0}, Item{wall_id, 0}, creature(1), creature(2), Item{past_id, 0},
                        Item{item::stackable, 5}};
    EXPECT_EQ(*map.tile(to), expected);
    map.insert_tile(from, std::nullopt);
    ASSERT_TRUE(map.move_creature(to, 2, from, std::nullopt, things()));
    EXPECT_EQ(*map.tile(from), (Tile{creature(1)})) << "an empty square gets a tile of its own";
}

TEST(WorldMap, AddAndRemoveByStackIndex) {
    WorldMap map;
    const Position p{5, 5, 7};
    map.add_thing(p, 200, Item{100, 0});  // far past the end: appended
    map.add_thing(p, 200, Item{101, 1});
    map.add_thing(p, 0, Item{102, 2});
    EXPECT_EQ(*map.tile(p), (Tile{Item{102, 2}, Item{100, 0}, Item{101, 1}}));
    EXPECT_FALSE(map.remove_thing(p, 3)) << "an index equal to the length removes nothing";
    EXPECT_FALSE(map.remove_thing({6, 6, 7}, 0));
    EXPECT_EQ(map.remove_thing(p, 1), Thing(Item{100, 0}));
    map.remove_thing(p, 0);
    map.remove_thing(p, 0);
    EXPECT_EQ(map.tile(p), nullptr) << "the emptied tile is gone";
    EXPECT_EQ(map.tile_count(), 0u);
}

TEST(WorldMap, CreatureSettersChangeTheFirstCopyRemovalAndTurnsFindItAnywhere) {
    WorldMap map;
    const Position first{10, 10, 7};  // first in iteration order
    const Position second{40, 10, 7};
    map.insert_tile(first, Tile{Item{100, 0}, creature(7, 100)});
    map.insert_tile(second, Tile{creature(7, 100)});
    map.set_creature_speed(7, 300);
    map.set_creature_skull(7, 2);
    map.set_creature_shield(7, 3);
    map.set_creature_light(7, Light{4, 5});
    const auto& a = std::get<Creature>(map.tile(first)->at(1));
    const auto& b = std::get<Creature>(map.tile(second)->at(0));
    EXPECT_EQ(std::tuple(a.speed, a.skull, a.shield, a.light), std::tuple(std::uint16_t(300), std::uint8_t(2), std::uint8_t(3), Light{4, 5}));
    EXPECT_EQ(b, creature(7, 100));

    map.turn_creature({99, 99, 7}, 7, 3);  // not there: the first copy on the map turns
    EXPECT_EQ(std::get<Creature>(map.tile(first)->at(1)).direction, 3);
    map.turn_creature(second, 7, 1);  // there: that copy turns
    EXPECT_EQ(std::get<Creature>(map.tile(second)->at(0)).direction, 1);
    EXPECT_EQ(std::get<Creature>(map.tile(first)->at(1)).direction, 3);

    EXPECT_TRUE(map.has_creature(7));
    map.remove_creature(7);
    EXPECT_EQ(*map.tile(first), (Tile{Item{100, 0}}));
    EXPECT_EQ(map.tile(second), nullptr);
    EXPECT_FALSE(map.has_creature(7));
}

// Whatever takes a creature off the map (an edit, a pruned chunk, a copy's own change) leaves the
// map's knowledge of which creatures it holds right.
TEST(WorldMap, KnowsWhichCreaturesItHolds) {
    WorldMap map({100, 100, 7});
    map.insert_tile({100, 100, 7}, Tile{Item{100, 0}, creature(1)});
    map.insert_tile({200, 200, 7}, Tile{creature(2)});  // in a chunk that pruning drops whole
    map.insert_tile({133, 100, 7}, Tile{creature(3)});  // in a chunk across the edge
    map.insert_tile({101, 100, 8}, Tile{creature(4)});  // off the floor range
    WorldMap copy = map;
    map.prune();
    EXPECT_TRUE(map.has_creature(1));
    for (std::uint32_t gone : {2u, 3u, 4u}) EXPECT_FALSE(map.has_creature(gone)) << gone;
    EXPECT_TRUE(copy.has_creature(2)) << "the copy keeps its own";
    copy.edit_tile({100, 100, 7}, [](Tile& t) { t.pop_back(); });
    EXPECT_FALSE(copy.has_creature(1));
    EXPECT_TRUE(map.has_creature(1));
    map.add_thing({100, 101, 7}, 0, creature(1));
    map.remove_thing({100, 100, 7}, 1);
    EXPECT_TRUE(map.has_creature(1)) << "one copy is left";
}

// However a creature came onto its square, and whatever left that square since, the map finds it
// there (a setter reaches it, dropping the creatures out of view takes it) and nothing where it left.
TEST(WorldMap, FindsEachCreatureWhereverItCameAndNothingWhereItLeft) {
    const Position a{100, 100, 7};
    const Position b{101, 103, 7};  // a's chunk
    const Position c{120, 100, 7};  // another chunk
    const Item item{100, 0};
    struct Case {
        const char* name;
        std::function<void(WorldMap&)> steps;
        std::optional<Position> at;  // where creature 7 stands afterwards
    };
    const std::vector<Case> cases{
        {"stored with its square", [&](WorldMap& m) { m.insert_tile(a, Tile{item, creature(7)}); }, a},
        {"described", [&](WorldMap& m) {
             const std::array entries{StackEntry::of_item(item), make_entry(creature(7))};
             m.adopt_square(a, entries);
         }, a},
        {"added on top", [&](WorldMap& m) { m.insert_tile(a, Tile{item}); m.add_thing(a, 1, creature(7)); }, a},
        {"moved under an older creature", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(8)});
             m.insert_tile(c, Tile{creature(7)});
             m.move_creature(c, 0, a, std::nullopt, things());
         }, a},
        {"edited in", [&](WorldMap& m) { m.edit_tile(a, [](Tile& t) { t.push_back(creature(7)); }); }, a},
        {"moved in its chunk", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(7)});
             m.insert_tile(b, Tile{item});
             m.move_creature(a, 1, b, 1, things());
         }, b},
        {"moved to another chunk", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(7)});
             m.move_creature(a, 1, c, std::nullopt, things());
         }, c},
        {"moved back", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(7)});
             m.move_creature(a, 1, b, std::nullopt, things());
             m.move_creature(b, 0, a, std::nullopt, things());
         }, a},
        {"stays when a creature under it goes", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(8), creature(7)});
             m.remove_thing(a, 1);
         }, a},
        {"stays when its square's other creature leaves", [&](WorldMap& m) {
             m.insert_tile(a, Tile{creature(7), creature(8)});
             m.remove_creature(8);
         }, a},
        {"found once, then described elsewhere and gone from where it was found", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(7)});
             m.set_creature_speed(7, 1);
             const std::array there{make_entry(creature(7))};
             m.adopt_square(c, there);
             const std::array here{StackEntry::of_item(item)};
             m.adopt_square(a, here);
         }, c},
        {"found once, then a creature of another id standing where it was found", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(7)});
             m.set_creature_speed(7, 1);
             m.insert_tile(b, Tile{item, creature(7)});
             m.insert_tile(a, Tile{item, creature(8)});
         }, b},
        {"taken off by index", [&](WorldMap& m) { m.insert_tile(a, Tile{item, creature(7)}); m.remove_thing(a, 1); },
         std::nullopt},
        {"its square stored again without it", [&](WorldMap& m) {
             m.insert_tile(a, Tile{item, creature(7)});
             m.insert_tile(a, Tile{item});
         }, std::nullopt},
        {"its square described again without it", [&](WorldMap& m) {
             m.insert_tile(a, Tile{creature(7)});
             const std::array entries{StackEntry::of_item(item)};
             m.adopt_square(a, entries);
         }, std::nullopt},
    };
    const auto holds_7 = [](const TileView* t) {
        return t != nullptr && std::ranges::any_of(*t, [](const Thing& x) {
                   const auto* found = std::get_if<Creature>(&x);
                   return found != nullptr && found->id == 7;
               });
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WorldMap map({100, 100, 7});
        k.steps(map);
        WorldMap kept = map;  // a snapshot taken before the changes below sees none of them
        map.set_creature_speed(7, 300);
        EXPECT_EQ(map.has_creature(7), k.at.has_value());
        for (const Position p : {a, b, c}) EXPECT_EQ(holds_7(map.tile(p)), k.at == p) << to_string(p);
        if (k.at) {
            const auto entries = map.tile(*k.at)->entries();
            const auto it = std::ranges::find_if(entries, [](StackEntry e) { return e.is_creature() && e.creature().id == 7; });
            EXPECT_EQ(it->creature().speed, 300) << "the setter reaches it";
        }
        map.remove_unaware_creatures({1000, 1000, 7});  // every square is out of view
        for (const Position p : {a, b, c}) EXPECT_FALSE(holds_7(map.tile(p))) << to_string(p);
        EXPECT_FALSE(map.has_creature(7));
        EXPECT_EQ(kept.has_creature(7), k.at.has_value());
        if (k.at) {
            EXPECT_TRUE(holds_7(kept.tile(*k.at)));
        }
    }
}

TEST(WorldMap, ScreenCellsFollowTheFloorShift) {
    const Position centre{100, 100, 7};
    const std::vector<std::pair<Position, std::optional<Cell>>> cases{
        {{92, 94, 7}, Cell{0, 0}}, {{109, 107, 7}, Cell{17, 13}}, {{101, 101, 6}, Cell{8, 6}},
        {{99, 99, 8}, Cell{8, 6}}, {{110, 100, 7}, std::nullopt}, {{91, 94, 7}, std::nullopt},
        {{100, 100, 7}, Cell{8, 6}},
    };
    for (const auto& [p, cell] : cases) EXPECT_EQ(screen_tile_at(centre, p), cell) << to_string(p);
}

TEST(WorldMap, PruneKeepsTheFloorRangeAnd32SquaresAround) {
    struct Case {
        Position centre;
        std::vector<Position> kept;
        std::vector<Position> dropped;
    };
    const std::vector<Case> cases{
        {{100, 100, 7}, {{100, 100, 0}, {132, 68, 7}, {68, 132, 7}}, {{100, 100, 8}, {100, 100, 15}, {133, 100, 7}, {100, 67, 7}}},
        {{100, 100, 8}, {{100, 100, 6}, {100, 100, 10}}, {{100, 100, 5}, {100, 100, 11}}},
        {{100, 100, 14}, {{100, 100, 12}, {100, 100, 15}}, {{100, 100, 11}}},
        {{10, 10, 7}, {{0, 0, 7}, {42, 42, 7}}, {{43, 10, 7}}},
    };
    for (const Case& c : cases) {
        WorldMap map(c.centre);
        for (const auto& p : c.kept) map.insert_tile(p, ground(1));
        for (const auto& p : c.dropped) map.insert_tile(p, ground(2));
        map.prune();
        for (const auto& p : c.kept) EXPECT_NE(map.tile(p), nullptr) << to_string(c.centre) << " keeps " << to_string(p);
        for (const auto& p : c.dropped) EXPECT_EQ(map.tile(p), nullptr) << to_string(c.centre) << " drops " << to_string(p);
    }
}

// The player walks east square by square, the map pruned after each step as the move message does,
// with the last snapshot held each time: the squares more than 32 columns behind go as they fall
// behind, the squares ahead (added as they come into view) stay, whatever chunks the map had before.
TEST(WorldMap, PruneFollowsTheCentreAsItWalksAway) {
    WorldMap map({100, 100, 7});
    for (std::uint16_t x = 60; x <= 140; x += 4)
        for (std::uint16_t y = 90; y <= 110; y += 5) map.insert_tile({x, y, 7}, ground(100));
    map.insert_tile({100, 100, 6}, ground(101));
    WorldMap held;
    for (std::uint16_t cx = 100; cx <= 190; ++cx) {
        map.centre = {cx, 100, 7};
        map.insert_tile({std::uint16_t(cx + 9), 100, 7}, ground(102));
        map.prune();
        held = map;
        map.for_each_tile([&](Position p, const TileView&) {
            EXPECT_LE(std::abs(int{p.x} - int{cx}), 32) << "centre " << cx << " keeps " << to_string(p);
        });
        EXPECT_NE(map.tile({std::uint16_t(cx + 9), 100, 7}), nullptr) << cx;
        EXPECT_EQ(map.tile({100, 100, 6}) != nullptr, cx <= 132) << cx;
    }
    EXPECT_EQ(map.tile_count(), 42u) << "the squares brought in over the last 33 columns and the 9 ahead";
}

// A copy takes a reference to every creature and turn of the chunks it clones and a dropped chunk lets
// go of each, wherever they stand: with the creatures, and on squares without one (a turn alone).
// The address sanitizer sees a record freed too early or never.
TEST(WorldMap, ClonedAndDroppedChunksKeepEveryRecordTheyHold) {
    WorldMap map({100, 100, 7});
    map.insert_tile({96, 96, 7}, Tile{CreatureTurn{7, 1}});
    map.insert_tile({97, 99, 7}, Tile{Item{100, 0}, creature(8)});
    map.insert_tile({98, 97, 7}, Tile{creature(9), Item{101, 0}, CreatureTurn{9, 2}, creature(10)});
    map.insert_tile({103, 102, 7}, Tile{Item{102, 0}, CreatureTurn{11, 3}});
    WorldMap first = map;
    map.add_thing({99, 99, 7}, 0, Item{103, 0});  // clones the chunk of (96..103, 96..103)
    WorldMap second = map;
    map.remove_tile({96, 96, 7});
    map.remove_creature(9);
    const Tile turn_alone{CreatureTurn{7, 1}};
    const Tile mixed{creature(9), Item{101, 0}, CreatureTurn{9, 2}, creature(10)};
    first = WorldMap();
    EXPECT_EQ(*second.tile({96, 96, 7}), turn_alone);
    EXPECT_EQ(*second.tile({98, 97, 7}), mixed);
    EXPECT_EQ(*second.tile({103, 102, 7}), (Tile{Item{102, 0}, CreatureTurn{11, 3}}));
    second = WorldMap();
    EXPECT_EQ(map.tile({96, 96, 7}), nullptr);
    EXPECT_EQ(*map.tile({98, 97, 7}), (Tile{Item{101, 0}, CreatureTurn{9, 2}, creature(10)}));
    EXPECT_EQ(*map.tile({97, 99, 7}), (Tile{Item{100, 0}, creature(8)}));
}

TEST(WorldMap, UnawareCreaturesLeaveTheirTilesItemsAndTurnsStay) {
    const Position centre{100, 100, 7};
    WorldMap map(centre);
    map.insert_tile({109, 107, 7}, Tile{creature(1)});                   // aware corner
    map.insert_tile({110, 100, 7}, Tile{creature(2)});                   // one past the east edge
    map.insert_tile({111, 108, 5}, Tile{creature(3)});                   // floor 5 shifts south-east: aware
    map.insert_tile({110, 101, 7}, Tile{Item{100, 0}, creature(4), CreatureTurn{4, 1}});
    map.remove_unaware_creatures(centre);
    EXPECT_NE(map.tile({109, 107, 7}), nullptr);
    EXPECT_EQ(map.tile({110, 100, 7}), nullptr);
    EXPECT_NE(map.tile({111, 108, 5}), nullptr);
    EXPECT_EQ(*map.tile({110, 101, 7}), (Tile{Item{100, 0}, CreatureTurn{4, 1}}));
}

// Most creatures stand in chunks wholly inside the aware area, which are passed over; the table puts
// creatures in and around such a chunk on the centre's floor and the floors beside it, and on the
// last aware row and column and just past them.
TEST(WorldMap, UnawareCreaturesAreFoundWhereverTheirChunkLies) {
    struct Case {
        Position at;
        bool stays;
    };
    const Position centre{100, 100, 7};
    const std::vector<Case> cases{
        {{100, 100, 7}, true},   // a chunk wholly inside the area
        {{96, 96, 7}, true},     // its first square
        {{103, 103, 7}, true},   // its last square
        {{100, 100, 8}, false},  // the same chunk one floor down: off the floor range of floor 7
        {{96, 94, 6}, false},    // floor 6 reads one row further south: row -1
        {{96, 95, 6}, true},     // row 0
        {{91, 100, 7}, false},   // column -1, in a chunk across the west edge
        {{92, 100, 7}, true},    // column 0 of that chunk
        {{100, 107, 7}, true},   // row 13, the last aware row, in a chunk across the south edge
        {{100, 108, 7}, false},  // row 14 of that chunk
        {{109, 107, 7}, true},   // the last aware cell, in the chunk across the east and south edges
        {{110, 107, 7}, false},  // column 18 of that chunk
        {{109, 108, 7}, false},  // row 14 of that chunk
    };
    WorldMap map(centre);
    std::uint32_t id = 1;
    for (const Case& c : cases) map.insert_tile(c.at, Tile{Item{100, 0}, creature(id++)});
    map.remove_unaware_creatures(centre);
    id = 1;
    for (const Case& c : cases) {
        const Tile expected = c.stays ? Tile{Item{100, 0}, creature(id)} : Tile{Item{100, 0}};
        EXPECT_EQ(*map.tile(c.at), expected) << to_string(c.at);
        EXPECT_EQ(map.has_creature(id), c.stays) << to_string(c.at);
        ++id;
    }
}

// One chunk across the east edge (x 104..111, columns 12..19), its squares filled in stack order with
// aware and unaware creatures, squares of items between them and two creatures sharing a square.
TEST(WorldMap, EveryUnawareCreatureOfAChunkGoesWhateverStandsBeforeIt) {
    struct Case {
        Position at;
        Tile before;
        Tile after;
    };
    const Item item{100, 0};
    const std::vector<Case> cases{
        {{104, 96, 7}, {creature(1)}, {creature(1)}},                       // the chunk's first square
        {{105, 97, 7}, {item, item, item}, {item, item, item}},
        {{107, 100, 7}, {item, creature(2)}, {item, creature(2)}},          // aware, after items
        {{110, 98, 7}, {item, creature(3), creature(4)}, {item}},            // column 18: both go
        {{110, 99, 7}, {item}, {item}},
        {{111, 103, 7}, {creature(5)}, {}},                                  // the chunk's last square
    };
    WorldMap map({100, 100, 7});
    for (const Case& c : cases) map.insert_tile(c.at, c.before);
    map.remove_unaware_creatures(map.centre);
    for (const Case& c : cases) {
        if (c.after.empty()) EXPECT_EQ(map.tile(c.at), nullptr) << to_string(c.at);
        else EXPECT_EQ(*map.tile(c.at), c.after) << to_string(c.at);
    }
    for (std::uint32_t id = 1; id <= 5; ++id) EXPECT_EQ(map.has_creature(id), id <= 2) << id;
}

// Random stores, inserts and removals over two chunks and their neighbours, against a plain table:
// stacks tall enough that a chunk outgrows its own room, changes in the middle of a chunk whose later
// squares hold things, and copies and shared copies taken along the way, each of which must keep
// reading as the table did when it was taken.
TEST(WorldMap, ReadsBackAsAPlainTableThroughChangesCopiesAndTallStacks) {
    using Table = std::map<std::tuple<int, int, int>, Tile>;
    std::mt19937 random(7);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::uint32_t next_creature = 1;
    const auto some_thing = [&]() -> Thing {
        if (below(6) == 0) return creature(next_creature++);
        return Item{std::uint16_t(100 + below(5)), std::uint8_t(below(3))};
    };
    const auto some_tile = [&] {
        Tile t(std::size_t(1 + (below(8) == 0 ? 20 + below(30) : below(3))));
        for (Thing& thing : t) thing = some_thing();
        return t;
    };
    const auto matches = [](const WorldMap& map, const Table& table) {
        if (map.tile_count() != table.size()) return ::testing::AssertionFailure() << "tile count " << map.tile_count();
        for (const auto& [key, t] : table) {
            const Position p{std::uint16_t(std::get<0>(key)), std::uint16_t(std::get<1>(key)), std::uint8_t(std::get<2>(key))};
            const TileView* seen = map.tile(p);
            if (seen == nullptr || !(*seen == t) || seen->to_tile() != t)
                return ::testing::AssertionFailure() << "square " << to_string(p);
        }
        return ::testing::AssertionSuccess();
    };

    WorldMap map;
    Table table;
    std::vector<std::pair<WorldMap, Table>> copies;
    for (int step = 0; step < 3000; ++step) {
        const Position p{std::uint16_t(6 + below(12)), std::uint16_t(4 + below(6)), std::uint8_t(7)};
        const auto key = std::make_tuple(int{p.x}, int{p.y}, int{p.z});
        const auto it = table.find(key);
        switch (below(5)) {
            case 0: {
                const Tile t = below(10) == 0 ? Tile{} : some_tile();
                map.insert_tile(p, t);
                if (t.empty()) table.erase(key);
                else table[key] = t;
                break;
            }
            case 1:
            case 2: {
                const std::size_t index = std::size_t(below(60));
                const Thing thing = some_thing();
                map.add_thing(p, index, thing);
                Tile& t = table[key];
                t.insert(t.begin() + std::ptrdiff_t(std::min(index, t.size())), thing);
                break;
            }
            case 3: {
                const std::size_t index = it == table.end() ? 0 : std::size_t(below(int(it->second.size()) + 1));
                const std::optional<Thing> removed = map.remove_thing(p, index);
                if (it == table.end() || index >= it->second.size()) {
                    EXPECT_FALSE(removed.has_value()) << step;
                    break;
                }
                EXPECT_EQ(removed, it->second[index]) << step;
                it->second.erase(it->second.begin() + std::ptrdiff_t(index));
                if (it->second.empty()) table.erase(it);
                break;
            }
            default:
                map.remove_tile(p);
                table.erase(key);
                break;
        }
        ASSERT_TRUE(matches(map, table)) << "step " << step;
        if (step % 97 == 0) copies.emplace_back(WorldMap(map), table);
    }
    for (std::size_t i = 0; i < copies.size(); ++i) EXPECT_TRUE(matches(copies[i].first, copies[i].second)) << "copy " << i;
}

TEST(Position, LogFormNamesEveryField) {
    EXPECT_EQ(to_string(Position{100, 200, 7}), "Position { x: 100, y: 200, z: 7 }");
}

}  // namespace
}  // namespace kemu::game::world
