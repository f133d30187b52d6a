// Bounded A* path finding and its step codes.

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "game/path.hpp"
#include "game/support/type_table.hpp"

namespace kemu::game::path {
namespace {

using world::Position;
using Codes = std::vector<std::uint8_t>;

constexpr std::size_t limit = 400000;

// Open ground where every square costs `c`, except the blocked ones; counts the questions asked.
struct Ground {
    std::uint32_t c = 10;
    std::set<std::pair<int, int>> blocked;
    // mutable because fn() is const and its callable still records each question.
    mutable std::vector<Position> asked;

    // The callable holds a pointer to this Ground, which must outlive it. A question is recorded
    // before the blocked check, so refused squares count too.
    CostFn fn() const {
        return [this](Position p) -> std::optional<std::uint32_t> {
            asked.push_back(p);
            if (blocked.contains({p.x, p.y})) return std::nullopt;
            return c;
        };
    }
};

// Where the codes lead from `start`, and whether every square on the way is open.
std::pair<Position, bool> walk(Position start, const Codes& codes, const Ground& ground) {
    bool open = true;
    for (const std::uint8_t code : codes) {
        const auto delta = step_delta(code);
        if (!delta) return {start, false};
        start.x = static_cast<std::uint16_t>(start.x + delta->first);
        start.y = static_cast<std::uint16_t>(start.y + delta->second);
        // Tests only the squares stepped onto; the start itself is not looked at.
        open = open && !ground.blocked.contains({start.x, start.y});
    }
    return {start, open};
}

// Step codes run counter-clockwise from 1, east, to 8, south-east, unlike the walking directions 0
// to 7. A diagonal must cost at least as much as two straight steps, or code 2 would beat {1, 3}.
TEST(PathFinding, ShortRoutesPreferStraightSteps) {
    struct Case {
        const char* name;
        Position goal;
        std::optional<Codes> codes;
    };
    const Position start{100, 100, 7};
    const Case cases[] = {
        {"one square east", {101, 100, 7}, Codes{1}},
        {"one square west", {99, 100, 7}, Codes{5}},
        {"north-east: east then north beats the diagonal", {101, 99, 7}, Codes{1, 3}},
        {"south-west: west then south", {99, 101, 7}, Codes{5, 7}},
        {"three east", {103, 100, 7}, Codes{1, 1, 1}},
    };
    for (const Case& c : cases) {
        Ground ground;
        EXPECT_EQ(pathfind_cost(start, c.goal, ground.fn(), ground.c, limit), c.codes) << c.name;
    }
}

// The first three are refused before the cost function is called; the blocked goal takes one
// question, about the goal itself, and no search around the start.
TEST(PathFinding, GivesUpWithoutSearchingWhenThereIsNothingToFind) {
    struct Case {
        const char* name;
        Position goal;
        std::set<std::pair<int, int>> blocked;
        std::size_t questions;
    };
    const Case cases[] = {
        {"another floor", {101, 100, 6}, {}, 0},
        {"the same square", {100, 100, 7}, {}, 0},
        {"the same x and y on another floor", {100, 100, 8}, {}, 0},
        {"a goal that cannot be entered", {105, 100, 7}, {{105, 100}}, 1},
    };
    for (const Case& c : cases) {
        Ground ground;
        ground.blocked = c.blocked;
        EXPECT_EQ(pathfind_cost({100, 100, 7}, c.goal, ground.fn(), ground.c, limit), std::nullopt) << c.name;
        EXPECT_EQ(ground.asked.size(), c.questions) << c.name;
    }
}

// Expanding the start is the first node and already reaches its neighbours, so limit 1 finds a
// goal one square away. Two squares need the start and (101, 100); the goal itself costs no
// expansion.
TEST(PathFinding, TheNodeLimitCountsExpansions) {
    Ground ground;
    EXPECT_EQ(pathfind_cost({100, 100, 7}, {101, 100, 7}, ground.fn(), ground.c, 0), std::nullopt);
    EXPECT_EQ(pathfind_cost({100, 100, 7}, {101, 100, 7}, ground.fn(), ground.c, 1), Codes{1});
    EXPECT_EQ(pathfind_cost({100, 100, 7}, {102, 100, 7}, ground.fn(), ground.c, 1), std::nullopt);
    EXPECT_EQ(pathfind_cost({100, 100, 7}, {102, 100, 7}, ground.fn(), ground.c, 2), (Codes{1, 1}));
}

// The way is 300 steps long, so the 255 codes end at (355, 100): a result alone does not mean that
// the codes reach the goal.
TEST(PathFinding, ALongRouteKeepsItsFirst255Steps) {
    Ground ground;
    const auto codes = pathfind_cost({100, 100, 7}, {400, 100, 7}, ground.fn(), ground.c, limit);
    ASSERT_TRUE(codes);
    EXPECT_EQ(*codes, Codes(255, 1));
}

TEST(PathFinding, GoesAroundAWallAndFailsWhenEnclosed) {
    Ground ground;
    // The wall runs from y = 90 to 110, so a route has to pass at y = 89 or 111 or beyond. The
    // expected one takes 10 steps east in all, 11 south to y = 111 and 11 back north.
    for (int y = 90; y <= 110; ++y) ground.blocked.insert({105, y});
    const Position start{100, 100, 7}, goal{110, 100, 7};
    const auto codes = pathfind_cost(start, goal, ground.fn(), ground.c, limit);
    ASSERT_TRUE(codes);
    const auto [end, open] = walk(start, *codes, ground);
    EXPECT_EQ(end, goal);
    EXPECT_TRUE(open);
    // Among the many routes of equal cost, exactly this one (worked out independently from the heap rules).
    EXPECT_EQ(*codes, (Codes{1, 1, 1, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 1,
                             1, 3, 3, 3, 3, 3, 3, 3, 1, 3, 1, 3, 3, 1, 1, 3}));

    // Walled in: every reachable square is tried, then the search gives up long before the node limit.
    Ground ring;
    // The border of a five by five block shuts the start in with nine open squares. The goal stays
    // open, so the check of the goal alone cannot end the search.
    for (int x = 98; x <= 102; ++x) ring.blocked.insert({x, 98}), ring.blocked.insert({x, 102});
    for (int y = 98; y <= 102; ++y) ring.blocked.insert({98, y}), ring.blocked.insert({102, y});
    EXPECT_EQ(pathfind_cost(start, goal, ring.fn(), ring.c, limit), std::nullopt);
    EXPECT_LT(ring.asked.size(), 200u);
}

TEST(PathFinding, EqualCostRoutesAreDecidedByTheHeapAndTheNeighbourOrder) {
    // A blocked square straight ahead: round it north (3, 1, 1, 7) or south (7, 1, 1, 3), both cost 4c.
    Ground ground;
    ground.blocked = {{11, 10}};
    // The diagonals 2 and 8 would pass in two steps, yet they do not win, as each costs 2c or
    // more. Between the two straight routes, another order of pushing or comparing could give the
    // southern one.
    EXPECT_EQ(pathfind_cost({10, 10, 7}, {12, 10, 7}, ground.fn(), ground.c, limit), (Codes{3, 1, 1, 7}));
}

// From x = 0 or y = 0 a step back would wrap to 65535 in 16 bits, and the bound of 100 catches
// such a square.
TEST(PathFinding, NeverAsksAboutSquaresOutsideTheWorld) {
    Ground ground;
    const auto codes = pathfind_cost({0, 0, 7}, {2, 0, 7}, ground.fn(), ground.c, limit);
    EXPECT_EQ(codes, (Codes{1, 1}));
    for (const Position& p : ground.asked) {
        EXPECT_LT(p.x, 100);
        EXPECT_LT(p.y, 100);
    }
}

// Goes from the goal back through the parents until a square has none, and gives the codes in
// walking order. A goal without a parent gives no codes, so the start and a square never reached
// look alike.
TEST(PathFinding, ReconstructTurnsParentsIntoCodes) {
    ParentMap parents;
    parents[{11, 10, 7}] = {10, 10, 7};
    parents[{12, 9, 7}] = {11, 10, 7};
    parents[{12, 11, 7}] = {12, 9, 7};  // two squares apart: adds nothing
    EXPECT_EQ(reconstruct(parents, {12, 11, 7}), (Codes{1, 2}));
    EXPECT_EQ(reconstruct(parents, {10, 10, 7}), Codes{});
    EXPECT_EQ(reconstruct({}, {10, 10, 7}), Codes{});
}

TEST(PathFinding, StepDeltasAndTheHeuristic) {
    const std::pair<std::int32_t, std::int32_t> deltas[] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1},
                                                            {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (std::uint8_t code = 1; code <= 8; ++code) EXPECT_EQ(step_delta(code), deltas[code - 1]) << int(code);
    EXPECT_EQ(step_delta(0), std::nullopt);
    EXPECT_EQ(step_delta(9), std::nullopt);

    // The longer axis counts: max(3, 5) * 10 = 50.
    EXPECT_EQ(heuristic({100, 100, 7}, {103, 95, 3}, 10), 50u);  // the floor does not count
    // 65535 * 70000 = 4587450000 does not fit 32 bits and is held at the maximum; wrapped, a far
    // square would look nearer than it is.
    EXPECT_EQ(heuristic({0, 0, 7}, {65535, 0, 7}, 70000), UINT32_MAX);
}

// Takes the smallest speed above 0 among the types that do not block, capped at 150.
TEST(PathFinding, MinGroundSpeedIsTheFastestWalkableGroundAtMost150) {
    namespace flag = dat::flag;
    using testing::item_table;
    struct Case {
        const char* name;
        dat::Things things;
        std::uint32_t factor;
    };
    const Case cases[] = {
        {"nothing faster than 150", item_table({{.id = 100, .ground_speed = 200}, {.id = 101, .ground_speed = 250}}),
         150},
        {"a fast ground", item_table({{.id = 100, .ground_speed = 200}, {.id = 101, .ground_speed = 70}}), 70},
        {"a blocking type does not count",
         item_table({{.id = 100, .ground_speed = 70},
                     {.id = 101, .flags = {flag::blocks_walking}, .ground_speed = 10}}),
         70},
        {"a speed of 0 does not count", item_table({{.id = 100, .ground_speed = 0}}), 150},
        {"no types", dat::Things{}, 150},
    };
    for (const Case& c : cases) EXPECT_EQ(min_ground_speed(c.things), c.factor) << c.name;
}

}  // namespace
}  // namespace kemu::game::path
