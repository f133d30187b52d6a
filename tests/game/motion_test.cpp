// Walking rules and scene-event durations.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/ambient_timing.hpp"
#include "game/motion.hpp"
#include "game/support/type_table.hpp"
#include "game/support/wire.hpp"

namespace kemu::game::motion {
namespace {

using std::chrono::milliseconds;
using world::Creature;
using world::Item;
using world::Position;
using world::Tile;
using world::WorldMap;
namespace flag = dat::flag;

// The times follow from q = 1000 * ground / speed in whole numbers, raised to the next multiple of
// 50: 150000 / 220 gives q = 681, so 700 ms. An exact multiple stays as it is (q = 500), and a q
// of 0 still lasts 50 ms.
TEST(StepDuration, RoundsUpToWhole50MillisecondsAndNeverBelow50) {
    struct Case {
        std::uint16_t speed, ground;
        long long ms;
    };
    const Case cases[] = {
        {220, 150, 700},      // q = 681
        {0, 150, 150000},     // speed 0 counts as 1
        {220, 0, 700},        // ground 0 counts as 150
        {300, 150, 500},      // q = 500 exactly
        {301, 150, 500},      // q = 498
        {299, 150, 550},      // q = 501
        {65535, 10, 50},      // q = 0
        {1, 65535, 65535000}, // the largest
    };
    for (const Case& c : cases) {
        EXPECT_EQ(step_duration(c.speed, c.ground), milliseconds(c.ms)) << c.speed << "/" << c.ground;
    }
}

// Phases 0 and 1 both give 710 ms, so a count of zero must not reach a division. The step is not
// simply divided by the phases: 700 / 3 would be 233, not 370.
TEST(FootDelay, SpreadsTheStepOverThePhasesWithA20MillisecondFloor) {
    struct Case {
        long long step;
        std::uint8_t phases;
        long long ms;
    };
    const Case cases[] = {
        {700, 3, 370}, {700, 1, 710}, {700, 0, 710}, {700, 2, 730}, {0, 9, 20}, {0, 0, 20}, {50, 255, 20},
    };
    for (const Case& c : cases) EXPECT_EQ(foot_delay(milliseconds(c.step), c.phases), milliseconds(c.ms)) << c.step;
}

// The offset is the part still to go, (1 - progress) squares, pointing back to the square left:
// direction 2, south, at 0.25 gives row -0.75. Progress is held to 0..1, and code 9, which is no
// direction, gives no offset.
TEST(WalkOffset, StartsOneSquareBackAndEndsOnTheSquare) {
    struct Case {
        std::uint8_t direction;
        float progress;
        float column, row;
    };
    // NaN compares false with everything, so a plain range check would let it through; the table
    // wants the same offset as for progress 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 0.0f, 0.0f, 1.0f},    {1, 0.0f, -1.0f, 0.0f},   {2, 0.25f, 0.0f, -0.75f},  {3, 0.5f, 0.5f, 0.0f},
        {4, 0.0f, -1.0f, 1.0f},   {5, 0.0f, -1.0f, -1.0f},  {6, 0.0f, 1.0f, -1.0f},    {7, 0.0f, 1.0f, 1.0f},
        {1, 1.5f, 0.0f, 0.0f},    {1, -2.0f, -1.0f, 0.0f},  {9, 0.0f, 0.0f, 0.0f},     {1, nan, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const auto [column, row] = walk_offset(c.direction, c.progress);
        EXPECT_EQ(column, c.column) << int(c.direction) << " at " << c.progress;
        EXPECT_EQ(row, c.row) << int(c.direction) << " at " << c.progress;
    }
}

// The offset is taken in pixels, 32 to a square, and cut to a whole number first. The rows fit
// floor((offset - displacement + 31) / 32): -24 with displacement 8 gives -1 / 32, floored to -1,
// while -23 gives 0 / 32, so cell 0. Dividing toward zero would wrongly put the first of these in
// cell 0.
TEST(WalkingDrawCell, FollowsTheOffsetAndTheDisplacement) {
    struct Case {
        std::uint8_t direction;
        float progress;
        std::uint16_t dx, dy;
        std::pair<std::int32_t, std::int32_t> cell;
    };
    const Case cases[] = {
        {0, 1.0f, 8, 8, {0, 0}},     // standing still
        {3, 0.0f, 8, 8, {1, 0}},     // a westward step just started
        {1, 0.0f, 8, 8, {-1, 0}},    // eastward: one cell back to the west
        {1, 0.25f, 8, 8, {-1, 0}},   // 24 pixels back: still the cell behind
        {1, 0.26f, 8, 8, {0, 0}},    // 23.68 pixels truncate to 23: the own cell
        {2, 0.0f, 8, 8, {0, -1}},
        {5, 0.2f, 8, 8, {-1, -1}},
        {0, 1.0f, 0, 0, {0, 0}},
        {0, 1.0f, 40, 8, {-1, 0}},   // a large displacement moves the cell left
        {0, 1.0f, 65535, 8, {-2047, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(walking_draw_cell(c.direction, c.progress, c.dx, c.dy), c.cell)
            << int(c.direction) << " at " << c.progress << " displaced " << c.dx;
    }
}

TEST(Directions, DiagonalsAndFacingFromADelta) {
    for (std::uint8_t d = 0; d < 10; ++d) EXPECT_EQ(is_diagonal(d), d >= 4 && d <= 7) << int(d);
    struct Case {
        std::pair<std::uint16_t, std::uint16_t> to;
        std::optional<std::uint8_t> direction;
    };
    // Only the eight squares touching (100, 100) have a direction. Empty braces in the second
    // place mean none, which is not the same as direction 0, north.
    const Case cases[] = {
        {{100, 99}, 0},  {{101, 100}, 1}, {{100, 101}, 2}, {{99, 100}, 3},  {{101, 99}, 4},
        {{101, 101}, 5}, {{99, 101}, 6},  {{99, 99}, 7},   {{102, 100}, {}}, {{100, 100}, {}},
        {{0, 0}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(facing_from_delta({100, 100}, c.to), c.direction) << c.to.first << "," << c.to.second;
    }
    // Cut to 16 bits, a difference of 65535 would read as -1 on both axes and give direction 7, so
    // the subtraction needs a wider type.
    EXPECT_EQ(facing_from_delta({0, 0}, {65535, 65535}), std::nullopt);  // no wrapping around the world
}

TEST(ReadPosition, ReadsXYZOrFailsOnAShortMessage) {
    protocol::InputMessage whole(testing::Wire().u16(1000).u16(2000).u8(7).u8(0xAA).bytes());
    EXPECT_EQ(read_position(whole), (Position{1000, 2000, 7}));
    EXPECT_EQ(whole.remaining(), 1u);
    protocol::InputMessage short_one(testing::Wire().u16(1000).u16(2000).bytes());
    EXPECT_EQ(read_position(short_one).error(), protocol::ProtocolError::truncated());
}

// Item ids of the walking fixture.
constexpr std::uint16_t grass = 100;  // ground, speed 120
constexpr std::uint16_t road = 101;   // ground, speed 0
constexpr std::uint16_t stone = 102;  // blocks walking
// Has a speed but no ground flag, to show that the speed comes from the first item that has one,
// ground or not.
constexpr std::uint16_t carpet = 103; // speed 90, not a ground
// Not listed in walking_things(), so it gives a square neither a ground nor a speed.
constexpr std::uint16_t plain = 104;

const dat::Things& walking_things() {
    static const dat::Things table = testing::item_table({
        {.id = grass, .flags = {flag::ground}, .ground_speed = 120},
        {.id = road, .flags = {flag::ground}, .ground_speed = 0},
        {.id = stone, .flags = {flag::blocks_walking}},
        {.id = carpet, .ground_speed = 90},
        {.id = 50, .flags = {flag::blocks_walking}},  // a placeholder: its flags count for nothing
    });
    return table;
}

// With look_type and look_item both 0 the creature shows nothing, and then its id decides whether
// it stops a prewalk.
Creature creature(std::uint32_t id, std::uint16_t look_type, std::uint16_t look_item = 0) {
    Creature c;
    c.id = id;
    c.outfit.look_type = look_type;
    c.outfit.look_item = look_item;
    return c;
}

// A square is walkable with a ground and no blocking item. To be prewalkable it must also be free
// of creatures that count: a visible one does, an invisible one only with an id from 0x10000000 to
// 0x3FFFFFFF, and the last four rows test both ends of that range. The speed is found apart from
// this, so a blocked square still reports 120 and an unknown one 150.
TEST(Walkability, GroundSpeedWalkableAndPrewalkableSquares) {
    struct Case {
        const char* name;
        std::optional<Tile> tile;
        std::uint16_t ground_speed;
        bool walkable, prewalkable;
    };
    const Case cases[] = {
        {"unknown square", std::nullopt, 150, false, false},
        {"grass", Tile{Item{grass, 0}}, 120, true, true},
        {"a ground speed of 0 is 0", Tile{Item{road, 0}}, 0, true, true},
        {"the first item with a speed counts", Tile{Item{carpet, 0}, Item{grass, 0}}, 90, true, true},
        {"no ground", Tile{Item{plain, 0}}, 150, false, false},
        {"a blocking item", Tile{Item{grass, 0}, Item{stone, 0}}, 120, false, false},
        {"an item without a type is skipped", Tile{Item{grass, 0}, Item{50, 0}, Item{9999, 0}}, 120, true, true},
        {"a creature of any outfit", Tile{Item{grass, 0}, creature(5, 128)}, 120, true, false},
        {"a creature showing an item", Tile{Item{grass, 0}, creature(5, 0, 300)}, 120, true, false},
        {"an invisible player", Tile{Item{grass, 0}, creature(0x10000000, 0)}, 120, true, false},
        {"an invisible monster", Tile{Item{grass, 0}, creature(0x3FFFFFFF, 0)}, 120, true, false},
        {"an invisible other thing", Tile{Item{grass, 0}, creature(0x40000000, 0)}, 120, true, true},
        {"an invisible low id", Tile{Item{grass, 0}, creature(0x0FFFFFFF, 0)}, 120, true, true},
    };
    const Position p{500, 500, 7};
    for (const Case& c : cases) {
        WorldMap map(p);
        map.insert_tile(p, c.tile);
        EXPECT_EQ(ground_speed_at(map, walking_things(), p), c.ground_speed) << c.name;
        EXPECT_EQ(tile_walkable_ignoring_creatures(map, walking_things(), p), c.walkable) << c.name;
        EXPECT_EQ(tile_prewalkable(map, walking_things(), p), c.prewalkable) << c.name;
    }
}

}  // namespace
}  // namespace kemu::game::motion

namespace kemu::game::ambient {
namespace {

// Each character adds 60 ms, with at least 3000 ms in all, and speak types 3 and 16 double the
// result. The doubling comes last: 10 characters of type 16 give 600, raised to 3000, then 6000.
TEST(AmbientDurations, TalkLastsBySpokenCharacters) {
    struct Case {
        std::string text;
        std::uint8_t speak_type;
        std::uint32_t ms;
    };
    const Case cases[] = {
        {"", 1, 3000},
        {std::string(10, 'a'), 1, 3000},
        {std::string(50, 'a'), 1, 3000},
        {std::string(51, 'a'), 1, 3060},
        {std::string(100, 'a'), 1, 6000},
        {std::string(100, 'a'), 3, 12000},
        {std::string(100, 'a'), 16, 12000},
        {std::string(10, 'a'), 16, 6000},
    };
    for (const Case& c : cases) EXPECT_EQ(talk_duration_ms(c.text, c.speak_type), c.ms) << c.text.size();
    // 100 characters of two bytes each count as 100.
    std::string umlauts;
    // One letter in two UTF-8 bytes; counting the 200 bytes would give 12000 ms.
    for (int i = 0; i < 100; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(talk_duration_ms(umlauts, 1), 6000u);
}

// A phase lasts 75 ms, or 300 ms for effect 33, and 0 phases count as one: four phases of effect 7
// make 300 ms, none make 75.
TEST(AmbientDurations, EffectsPlayTheirPhasesAndPickPatternsBySquare) {
    dat::ThingType four;
    four.phases = 4;
    dat::ThingType none;
    none.phases = 0;
    EXPECT_EQ(effect_duration_ms(four, 33), 1200u);
    EXPECT_EQ(effect_duration_ms(four, 7), 300u);
    EXPECT_EQ(effect_duration_ms(none, 7), 75u);
    EXPECT_EQ(effect_duration_ms(none, 33), 300u);

    dat::ThingType patterned;
    patterned.pattern_x = 2;
    patterned.pattern_y = 3;
    // The square picks the pattern by remainder, column first: 101 % 2 = 1 and 104 % 3 = 2.
    EXPECT_EQ(effect_pattern({101, 104, 7}, patterned), (std::pair<std::size_t, std::size_t>{1, 2}));
    EXPECT_EQ(effect_pattern({101, 104, 7}, none), (std::pair<std::size_t, std::size_t>{0, 0}));
}

}  // namespace
}  // namespace kemu::game::ambient
