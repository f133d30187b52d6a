// The draw list of the world view: visible floors, stacking order, painter's order and sprite patterns.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "game/support/type_table.hpp"
#include "game/view.hpp"

namespace kemu::game::view {
namespace {

using testing::item_table;
using testing::ItemSpec;
using world::Creature;
using world::Item;
using world::Position;
using world::Tile;
using world::WorldMap;
namespace flag = dat::flag;

// Item ids of the fixture table.
constexpr std::uint16_t ground = 100;   // flag 0
constexpr std::uint16_t border = 101;   // flag 1
constexpr std::uint16_t bottom = 102;   // flag 2
constexpr std::uint16_t top = 103;      // flag 3
// No spec for this id is passed to item_table below, so the tests that use it depend on how
// item_table treats an id left out of its list.
constexpr std::uint16_t plain = 104;    // no flags
constexpr std::uint16_t raise8 = 105;   // elevation 8
// Together with raise8 this makes 28, more than the 24 the elevation test expects, so the pair is
// enough to reach the cap.
constexpr std::uint16_t raise20 = 106;  // elevation 20
constexpr std::uint16_t wall = 107;     // flags 2 and 14
constexpr std::uint16_t opaque = 108;   // flag 14 only
// The 2 x 2 size makes it spread one cell left and one cell up from its own: at cell 9,6 it covers
// columns 8 to 9 and rows 5 to 6.
constexpr std::uint16_t carcass = 109;  // flag 26, 2 x 2

const dat::Things& things() {
    // Built on the first call and shared by every test in this file after that, so a changed or
    // added type affects all of them.
    static const dat::Things table = item_table({
        {.id = ground, .flags = {flag::ground}},
        {.id = border, .flags = {flag::border}},
        {.id = bottom, .flags = {flag::on_bottom}},
        {.id = top, .flags = {flag::on_top}},
        {.id = raise8, .elevation = 8},
        {.id = raise20, .elevation = 20},
        {.id = wall, .flags = {flag::on_bottom, flag::blocks_missiles}},
        {.id = opaque, .flags = {flag::blocks_missiles}},
        {.id = carcass, .flags = {flag::lying_corpse}, .width = 2, .height = 2},
    });
    return table;
}

// draw_list passes 1 as the player's id, so creature(1) is the player in these tests and any other
// id is somebody else.
Creature creature(std::uint32_t id) {
    Creature c;
    c.id = id;
    c.outfit.look_type = 130;
    return c;
}

// Turns one entry into a line such as "creature 7 at 8,6 z7 +8": cell column and row, floor, then
// the elevation it is drawn at. get_if gives null for every alternative but the one held, so at
// most one of the four branches sets the text.
std::string describe(const VisibleThing& v) {
    std::string what;
    if (const auto* i = std::get_if<VisibleItem>(&v.what)) what = fmt::format("item {}", i->id);
    if (const auto* c = std::get_if<VisibleCreature>(&v.what)) what = fmt::format("creature {}", c->id);
    if (const auto* e = std::get_if<VisibleEffect>(&v.what)) what = fmt::format("effect {}", e->index);
    if (const auto* m = std::get_if<VisibleMissile>(&v.what)) what = fmt::format("missile {}", m->index);
    return fmt::format("{} at {},{} z{} +{}", what, v.column, v.row, v.floor, v.elevation);
}

// Keeps the order of the list, so comparing two of these vectors checks the drawing order as well
// as the entries.
std::vector<std::string> describe(const std::vector<VisibleThing>& list) {
    std::vector<std::string> out;
    for (const auto& v : list) out.push_back(describe(v));
    return out;
}

// This square lands in cell 8,6. A floor's cells shift by one column and row per level: 99,99 on
// floor 8 and 101,101 on floor 6 land in that same cell.
constexpr Position centre{100, 100, 7};

// The defaults draw a standing player with no effects or missiles. first_floor is passed on as
// given and not worked out from the roofs, so with 0 a floor that a roof test would hide is still
// listed.
std::vector<std::string> draw_list(const WorldMap& map, std::optional<CellOffset> player_offset = std::nullopt,
                                   const CreatureOffsets& offsets = {}, std::vector<Position> effects = {},
                                   std::vector<Position> missiles = {}, std::uint8_t first_floor = 0) {
    return describe(visible_things_with_overlays(map, things(), 1, player_offset, offsets, map.centre, first_floor,
                                                 effects, missiles));
}

// Each case gives the lowest floor number that is still drawn. A hiding tile on floor z makes the
// answer z + 1: a roof on floor 5 gives 6. With nothing in the way the answer is 0 from floor 7,
// but underground it is two floors up and not above 8: floor 15 gives 13, floor 9 gives 8.
TEST(VisibleFloors, FirstVisibleFloorFollowsRoofsAndOpenNeighbours) {
    struct Case {
        const char* name;
        Position centre;
        std::vector<std::pair<Position, Tile>> tiles;
        std::uint8_t first;
    };
    const Tile floor_tile{Item{ground, 0}};
    // The second item blocks missiles, which is what closes a square to the view. On a neighbour
    // it stops the roof above from counting; on the centre it swaps which flag-2 items above hide.
    const Tile walled{Item{ground, 0}, Item{opaque, 0}};
    // Without the missile flag this item hides only in some places: straight above a closed centre
    // or diagonally above an open one. The wall item, which has both flags, hides in the open case
    // too.
    const Tile lone_bottom{Item{bottom, 0}};
    // The ground is second here and the expected answer is 0, so it is the first thing on the tile
    // that decides.
    const Tile creature_first{creature(5), Item{ground, 0}};
    // In the last case x + 1 would wrap from 65535 to 0 in 16 bits. The ground at 0,101 on floor 6
    // is placed where such a wrapped lookup would find it and give 7 instead of 0.
    const Case cases[] = {
        {"above ground with nothing above", {100, 100, 7}, {}, 0},
        {"floor 8 with nothing above", {100, 100, 8}, {}, 8},
        {"floor 9 with nothing above", {100, 100, 9}, {}, 8},
        {"floor 10 with nothing above", {100, 100, 10}, {}, 8},
        {"floor 12 with a ground straight above", {100, 100, 12}, {{{100, 100, 11}, floor_tile}}, 12},
        {"floor 0 looks at nothing", {100, 100, 0}, {{{100, 100, 0}, floor_tile}}, 0},
        {"a roof diagonally above the centre", {100, 100, 7}, {{{101, 101, 6}, floor_tile}}, 7},
        {"a roof two floors up hides from there", {100, 100, 7}, {{{100, 100, 5}, floor_tile}}, 6},
        {"a diagonal neighbour never hides", {100, 100, 7},
         {{{99, 99, 7}, floor_tile}, {{99, 99, 6}, floor_tile}}, 0},
        {"an open orthogonal neighbour hides", {100, 100, 7},
         {{{101, 100, 7}, floor_tile}, {{101, 100, 6}, floor_tile}}, 7},
        {"a walled orthogonal neighbour does not", {100, 100, 7},
         {{{101, 100, 7}, walled}, {{101, 100, 6}, floor_tile}}, 0},
        {"an unknown orthogonal neighbour does not", {100, 100, 7}, {{{101, 100, 6}, floor_tile}}, 0},
        {"a creature first on the tile above never hides", {100, 100, 7}, {{{100, 100, 6}, creature_first}}, 0},
        {"a flag-2 item straight above an open centre does not hide", {100, 100, 7},
         {{{100, 100, 7}, floor_tile}, {{100, 100, 6}, lone_bottom}}, 0},
        {"a flag-2 item straight above a walled centre hides", {100, 100, 7},
         {{{100, 100, 7}, walled}, {{100, 100, 6}, lone_bottom}}, 7},
        {"a flag-2 item diagonally above an open centre hides", {100, 100, 7},
         {{{100, 100, 7}, floor_tile}, {{101, 101, 6}, lone_bottom}}, 7},
        {"a flag-2 item diagonally above a walled centre does not", {100, 100, 7},
         {{{100, 100, 7}, walled}, {{101, 101, 6}, lone_bottom}}, 0},
        {"a flag-2 wall that blocks the view hides either way", {100, 100, 7},
         {{{100, 100, 7}, floor_tile}, {{100, 100, 6}, Tile{Item{wall, 0}}}}, 7},
        {"floor 15 with nothing above", {100, 100, 15}, {}, 13},
        {"never above 15", {100, 100, 200}, {}, 15},
        {"the east edge of the world stops the walk up", {65535, 100, 7}, {{{0, 101, 6}, floor_tile}}, 0},
    };
    for (const Case& c : cases) {
        // A new map for each case, so no roof or wall carries over into the next one.
        WorldMap map(c.centre);
        for (const auto& [p, t] : c.tiles) map.insert_tile(p, t);
        EXPECT_EQ(first_visible_floor(map, things(), c.centre), c.first) << c.name;
    }
}

TEST(DrawOrder, OneTileStacksGroundBorderItemsNewestFirstCreatureThenTopItem) {
    WorldMap map(centre);
    // The top item sits at stack index 2, below two ordinary items and the creature, yet it is
    // expected last: its flag sets its place, not its index.
    map.insert_tile(centre, Tile{Item{ground, 0}, Item{bottom, 0}, Item{top, 0}, Item{raise8, 0}, Item{plain, 0},
                                 creature(7)});
    // Elevation builds up in drawing order, not stack order. Item 104 is drawn before 105 and
    // stays at +0, although 105 lies under it in the stack; only the creature, drawn after 105,
    // gets its 8.
    EXPECT_EQ(draw_list(map), (std::vector<std::string>{
                                  "item 100 at 8,6 z7 +0",
                                  "item 102 at 8,6 z7 +0",
                                  "item 104 at 8,6 z7 +0",  // stack index 4 before 3
                                  "item 105 at 8,6 z7 +0",
                                  "creature 7 at 8,6 z7 +8",
                                  "item 103 at 8,6 z7 +0",  // a top item is never raised
                              }));
}

// The newer item 105 is drawn first at 0, then 106 on top of its 8. The creature would stand at 8
// + 20 = 28 but is held at 24.
TEST(DrawOrder, ElevationAddsUpToTheCap) {
    WorldMap map(centre);
    map.insert_tile(centre, Tile{Item{ground, 0}, Item{raise20, 0}, Item{raise8, 0}, creature(7)});
    EXPECT_EQ(draw_list(map), (std::vector<std::string>{
                                  "item 100 at 8,6 z7 +0",
                                  "item 105 at 8,6 z7 +0",
                                  "item 106 at 8,6 z7 +8",
                                  "creature 7 at 8,6 z7 +24",
                              }));
    EXPECT_EQ(tile_elevation(*map.tile(centre), things()), 24);
    const Position beside{101, 100, 7};
    // An id past the table has to be passed over without ending the sum or failing, and the
    // creature adds nothing either, which leaves the 8 of the first item.
    map.insert_tile(beside, Tile{Item{raise8, 0}, Item{9999, 0}, creature(3)});
    EXPECT_EQ(tile_elevation(*map.tile(beside), things()), 8);  // 9999 has no type
}

// A small scene with every kind of entry: a floor below and a floor above the centre, grounds, a border,
// ordinary and top items, the player standing where a large lying thing of the next tile spreads, a magic
// effect and a missile.
TEST(DrawOrder, GoldenListOfASmallScene) {
    WorldMap map(centre);
    // After the floor shift this tile, the centre and the tile on floor 6 below all fall in cell
    // 8,6, so only the floor order separates them in the list.
    map.insert_tile({99, 99, 8}, Tile{Item{ground, 0}});
    map.insert_tile(centre, Tile{Item{ground, 0}, Item{raise8, 0}, creature(1)});
    // The carcass belongs to cell 9,6 but spreads over 8,6, where the player stands. That is why
    // creature 1 is expected after item 109 and not next to item 105 of its own cell.
    map.insert_tile({101, 100, 7}, Tile{Item{ground, 0}, Item{border, 0}, Item{carcass, 0}});
    map.insert_tile({100, 101, 7}, Tile{Item{ground, 0}, Item{top, 0}});
    map.insert_tile({101, 101, 6}, Tile{Item{ground, 0}});
    // Grounds and borders go by column, then row. The rest goes by column plus row: 8,6 adds up to
    // 14, while 8,7 and 9,6 both make 15 and the smaller column comes first. Missiles have no cell
    // here and print 0,0 although this one starts from the centre.
    EXPECT_EQ(draw_list(map, std::nullopt, {}, {{100, 101, 7}}, {{100, 100, 7}}),
              (std::vector<std::string>{
                  "item 100 at 8,6 z8 +0",     // deeper floors first
                  "item 100 at 8,6 z7 +0",     // then every ground of the floor, by cell
                  "item 100 at 8,7 z7 +0",
                  "item 100 at 9,6 z7 +0",
                  "item 101 at 9,6 z7 +0",
                  "item 105 at 8,6 z7 +0",
                  "effect 0 at 8,7 z7 +0",     // effects with creatures, before top items
                  "item 103 at 8,7 z7 +0",
                  "item 109 at 9,6 z7 +0",
                  "creature 1 at 8,6 z7 +8",   // covered by the carcass: drawn with its owner, above it
                  "missile 0 at 0,0 z7 +0",    // last on its floor
                  "item 100 at 8,6 z6 +0",     // before anything of the floor above
              }));
    // Floors above the first visible one are left out; missiles are not limited to the grid, effects are.
    EXPECT_EQ(draw_list(map, std::nullopt, {}, {{300, 300, 7}}, {{300, 300, 7}, {100, 100, 6}}, 7),
              (std::vector<std::string>{
                  "item 100 at 8,6 z8 +0",
                  "item 100 at 8,6 z7 +0",
                  "item 100 at 8,7 z7 +0",
                  "item 100 at 9,6 z7 +0",
                  "item 101 at 9,6 z7 +0",
                  "item 105 at 8,6 z7 +0",
                  "item 103 at 8,7 z7 +0",
                  "item 109 at 9,6 z7 +0",
                  "creature 1 at 8,6 z7 +8",
                  "missile 0 at 0,0 z7 +0",
              }));
}

// The offset changes only when the creature is drawn. Its entry still names cell 8,6, but with an
// offset of 1,0 it takes its turn in cell 9,6, after the item lying there; otherwise that item
// would be painted over it.
TEST(DrawOrder, AWalkingCreatureIsOrderedInTheCellItsOffsetNames) {
    WorldMap map(centre);
    // The creatures are stored as 5 then 1, and are listed in that order when both stand still.
    map.insert_tile(centre, Tile{Item{ground, 0}, creature(5), creature(1)});
    map.insert_tile({101, 100, 7}, Tile{Item{ground, 0}, Item{plain, 0}});
    // Grounds come before everything else on the floor whatever the offsets are, so the cases list
    // only what follows them.
    const std::vector<std::string> grounds{"item 100 at 8,6 z7 +0", "item 100 at 9,6 z7 +0"};
    struct Case {
        const char* name;
        // The player's offset comes through this argument alone. The last case puts one for id 1
        // in the offsets map and expects the standing order.
        std::optional<CellOffset> player_offset;
        CreatureOffsets offsets;
        std::vector<std::string> after_grounds;
    };
    const Case cases[] = {
        {"standing still", std::nullopt, {},
         {"creature 5 at 8,6 z7 +0", "creature 1 at 8,6 z7 +0", "item 104 at 9,6 z7 +0"}},
        {"the other creature walks east", std::nullopt, {{5, {1, 0}}},
         {"creature 1 at 8,6 z7 +0", "item 104 at 9,6 z7 +0", "creature 5 at 8,6 z7 +0"}},
        {"the player walks east", CellOffset{1, 0}, {},
         {"creature 5 at 8,6 z7 +0", "item 104 at 9,6 z7 +0", "creature 1 at 8,6 z7 +0"}},
        {"the map's offset of the player is not used", std::nullopt, {{1, {1, 0}}},
         {"creature 5 at 8,6 z7 +0", "creature 1 at 8,6 z7 +0", "item 104 at 9,6 z7 +0"}},
    };
    for (const Case& c : cases) {
        auto expected = grounds;
        expected.insert(expected.end(), c.after_grounds.begin(), c.after_grounds.end());
        EXPECT_EQ(draw_list(map, c.player_offset, c.offsets), expected) << c.name;
    }
}

// Cells 9,6 and 8,7 both sum to 15, and the one with the larger column is drawn later. The
// creature has to follow that later carcass; drawn with the earlier one, it would be covered by
// the second.
TEST(DrawOrder, ACellCoveredTwiceBelongsToTheOwnerWithTheLargerColumnOnEqualSums) {
    // Carcasses at cells (9,6) and (8,7) both spread over (8,6), where a creature stands.
    WorldMap map(centre);
    map.insert_tile(centre, Tile{Item{ground, 0}, creature(5)});
    map.insert_tile({101, 100, 7}, Tile{Item{ground, 0}, Item{carcass, 0}});
    map.insert_tile({100, 101, 7}, Tile{Item{ground, 0}, Item{carcass, 0}});
    const auto list = draw_list(map);
    // Three grounds, two carcasses and the creature. This must stop the test on a shorter list,
    // because begin() + 3 on the next line could otherwise run past the end.
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(std::vector(list.begin() + 3, list.end()),
              (std::vector<std::string>{"item 109 at 8,7 z7 +0", "item 109 at 9,6 z7 +0", "creature 5 at 8,6 z7 +0"}));
}

TEST(ItemPattern, ChoosesByCountWallSideFluidOrSquare) {
    const auto type = [](ItemSpec spec) { return testing::item_spec_type(spec); };
    // The eight patterns are read as rows of four, so seven coins take the fifth one, 0,1.
    // Twenty-five and forty-nine share 2,1.
    const dat::ThingType coins = type({.id = 200, .flags = {flag::stackable}, .pattern_x = 4, .pattern_y = 2});
    // Having no 4 x 2 patterns, it ignores the count of 7 and uses the square: 103 % 2 = 1 and 205
    // % 2 = 1.
    const dat::ThingType odd_stack = type({.id = 201, .flags = {flag::stackable}, .pattern_x = 2, .pattern_y = 2});
    // Pattern 1 is for a south wall and 2 for an east wall; south wins when both are set.
    const dat::ThingType hanging = type({.id = 202, .flags = {flag::hangable}, .pattern_x = 3});
    const dat::ThingType narrow_hanging = type({.id = 203, .flags = {flag::hangable}, .pattern_x = 2});
    // A fluid is first mapped to a number t, then split over the patterns: t = 7 gives column 7 %
    // 4 = 3 and row 7 / 4 = 1. With a single row, as in the next type, the row wraps to 0.
    const dat::ThingType vial = type({.id = 204, .flags = {flag::fluid_container}, .pattern_x = 4, .pattern_y = 2});
    const dat::ThingType flat_vial = type({.id = 205, .flags = {flag::fluid_container}, .pattern_x = 4});
    const dat::ThingType pool = type({.id = 206, .flags = {flag::splash}, .pattern_x = 4, .pattern_y = 2});
    const dat::ThingType grass = type({.id = 207, .pattern_x = 4, .pattern_y = 4, .pattern_z = 2});
    // Taking a remainder by a count of 0 would be undefined, so such a count has to be raised to 1
    // first, which makes each index 0.
    const dat::ThingType no_patterns = type({.id = 208, .pattern_x = 0, .pattern_y = 0, .pattern_z = 0});
    using Pattern = std::tuple<std::size_t, std::size_t, std::size_t>;
    struct Case {
        const char* name;
        // A reference, so the types above must outlive the table of cases.
        const dat::ThingType& type;
        std::uint8_t count;
        bool south, east;
        Pattern pattern;
    };
    // The coordinates leave non-zero remainders: 3, 1 and 1 for the 4 x 4 x 2 grass. They also
    // expose a wrong fallback to the square: 103 % 3 = 1, while a hanging item without a wall must
    // give 0.
    const Position p{103, 205, 7};
    const Case cases[] = {
        {"no coins", coins, 0, false, false, {0, 0, 0}},
        {"one coin", coins, 1, false, false, {0, 0, 0}},
        {"four coins", coins, 4, false, false, {3, 0, 0}},
        {"seven coins", coins, 7, false, false, {0, 1, 0}},
        {"ten coins", coins, 10, false, false, {1, 1, 0}},
        {"twenty-five coins", coins, 25, false, false, {2, 1, 0}},
        {"forty-nine coins", coins, 49, false, false, {2, 1, 0}},
        {"a hundred coins", coins, 100, false, false, {3, 1, 0}},
        {"a stackable without 4 x 2 patterns goes by square", odd_stack, 7, false, false, {1, 1, 0}},
        {"hanging on a south wall", hanging, 0, true, true, {1, 0, 0}},
        {"hanging on an east wall", hanging, 0, false, true, {2, 0, 0}},
        {"hanging on no wall", hanging, 0, false, false, {0, 0, 0}},
        {"an east wall needs three patterns", narrow_hanging, 0, false, true, {0, 0, 0}},
        {"an empty vial", vial, 0, false, false, {0, 0, 0}},
        {"fluid 2 uses t = 7", vial, 2, false, false, {3, 1, 0}},
        {"fluid 2 with one row", flat_vial, 2, false, false, {3, 0, 0}},
        {"fluid 17", vial, 17, false, false, {3, 0, 0}},
        {"fluid 18 is none", vial, 18, false, false, {0, 0, 0}},
        {"a splash of fluid 9", pool, 9, false, false, {2, 1, 0}},
        {"by square", grass, 0, false, false, {3, 1, 1}},
        {"pattern counts of 0 count as 1", no_patterns, 0, false, false, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(item_pattern(p, c.count, c.type, c.south, c.east), c.pattern) << c.name;
}

// Row 0 is returned even when the outfit has 0 rows. Row r from 1 to 8 is added when bit r - 1 of
// the mask is set and r is below the row count: mask 2 with 3 rows gives rows 0 and 2.
TEST(OutfitAddonRows, RowZeroAndTheRowsOfTheMaskBits) {
    struct Case {
        std::uint8_t rows, mask;
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        {3, 3, {0, 1, 2}}, {3, 2, {0, 2}}, {0, 3, {0}}, {1, 255, {0}},
        {12, 0xFF, {0, 1, 2, 3, 4, 5, 6, 7, 8}},  // rows past 8 are never addon rows
    };
    for (const Case& c : cases) {
        // The casts to int make the failure message print numbers; a std::uint8_t would be
        // streamed as a character.
        EXPECT_EQ(outfit_addon_rows(c.rows, c.mask), c.expected) << int(c.rows) << "/" << int(c.mask);
    }
}

}  // namespace
}  // namespace kemu::game::view
