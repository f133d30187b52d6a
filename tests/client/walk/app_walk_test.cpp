// Client-side walking: goals accepted and refused, the route sent as one auto-walk with its first step
// predicted, the square costs, standing beside a target, the walk lock, the redraw's re-plan, and what
// happens offline (nothing planned, nothing predicted, the status line says so).

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>

#include "client/app/minimap/minimap_feature.hpp"
#include "client/app/walk/walk.hpp"
#include "client/app/walk/walk_feature.hpp"
#include "client/support/app_fixture.hpp"
#include "game/game_state.hpp"
#include "game/motion.hpp"
#include "game/path.hpp"
#include "support/world_scene.hpp"

namespace {

using namespace std::chrono_literals;
using kemu::game::world::Position;
using vandel::testing::ItemSpec;
namespace cmd = vandel::net::cmd;
namespace flag = kemu::dat::flag;

constexpr std::uint16_t grass = 100;  // ground, speed 100
constexpr std::uint16_t wall = 101;   // blocks walking
constexpr std::uint16_t rocks = 102;  // blocks paths
constexpr std::uint16_t fire = 2118;  // a field the type file leaves unflagged
constexpr std::uint16_t crate = 103;  // raised
constexpr std::uint16_t moss = 104;   // lies at the bottom
constexpr std::uint16_t mud = 105;    // ground, speed 200
// The player's starting square unless a test says otherwise. The meadow reaches ten squares from
// it in each direction, so x and y run from 90 to 110 and anything outside is unknown to the map.
constexpr Position centre{100, 100, 7};

// The item types behind the ids above. What the walk code makes of an item comes from the flags
// given here, so a test that needs another kind of obstacle needs an entry in this table as well
// as an id.
kemu::dat::Things walk_types() {
    return vandel::testing::scene_types({ItemSpec{grass, {flag::ground}, 100},
                                         ItemSpec{wall, {flag::blocks_walking}},
                                         ItemSpec{rocks, {flag::blocks_path}},
                                         ItemSpec{crate, {}, std::nullopt, 8},
                                         ItemSpec{moss, {flag::on_bottom}},
                                         ItemSpec{mud, {flag::ground}, 200},
                                         ItemSpec{fire, {}}});
}

// A meadow of 21 x 21 squares around (100, 100) on the player's floor, the player standing at `at`
// facing `facing` and walking at `speed`; east of x = 100 the ground is mud when `muddy`.
vandel::testing::SnapshotBuilder meadow(Position at = centre, std::uint8_t facing = 2, std::uint16_t speed = 220,
                                        bool muddy = false) {
    vandel::testing::SnapshotBuilder b(at);
    for (std::uint16_t x = 90; x <= 110; ++x) {
        // With `muddy`, mud starts at x = 101, so a player at the centre stands on grass and has
        // mud on the very next square east. The step timing test needs that border.
        for (std::uint16_t y = 90; y <= 110; ++y) b.item({x, y, at.z}, muddy && x > 100 ? mud : grass);
    }
    // The creature takes the id the snapshot already holds as the player's. With another id it
    // would be a stranger on the player's square, and lookups by `player_id` would miss its speed
    // and facing.
    auto player = vandel::testing::creature(b.state.player_id, speed);
    player.health = 100;
    player.direction = facing;
    b.creature(at, player);
    return b;
}

// Puts an app into the game over a built world and lets a test play the server: commands are read
// back from the fake network, and answers come in through update(). Time moves when a test
// advances the clock, so the tests can compare times exactly.
class WalkApp : public vandel::testing::AppFixture {
protected:
    vandel::app::walk::WalkFeature& walk() const { return app->feature<vandel::app::walk::WalkFeature>(); }
    // Makes a new app on each call, so a loop over cases can call it again without carrying over a
    // goal, lock or prediction. The state is set directly and does not pass through the event
    // drain, which is why a first update() has no earlier update to be compared with.
    void enter(const vandel::testing::SnapshotBuilder& b, bool with_net = true) {
        make_app(with_net);
        app->in_world = true;
        app->screen = vandel::Screen::InGame;
        app->things = std::make_shared<kemu::dat::Things>(walk_types());
        app->game = std::make_shared<kemu::game::GameState>(b.build());
    }
    std::string status() const {
        // An empty status line and a message with empty text both come back as "", so a comparison
        // with "" means that nothing can be read there.
        const auto& m = app->screen_messages.at(vandel::chat_model::ScreenZone::StatusLine);
        return m ? m->text : "";
    }
    // A world update as the network thread delivers it, taken through the event drain.
    void update(vandel::testing::SnapshotBuilder b, std::optional<std::uint8_t> refused = std::nullopt) {
        // The direction of the step the server refused, or nothing for a plain update. The builder
        // was taken by value, so the refusal does not leak into a world the caller goes on using.
        b.state.walk_cancelled = refused;
        fake_net.push(vandel::net::ev::World{std::make_unique<kemu::game::GameState>(b.build())});
        app->drain_net_events();
    }
    // Picks the commands of one type out of those sent since the last reading. Reading empties the
    // fake network's list, so commands of other types are lost here too; a test that checks the
    // order of mixed commands has to call fake_net.commands() itself.
    template <class T>
    std::vector<T> sent() {
        std::vector<T> out;
        for (auto& c : fake_net.commands()) {
            if (auto* t = std::get_if<T>(&c)) out.push_back(*t);
        }
        return out;
    }
};

TEST_F(WalkApp, AutowalkSendsTheRouteAndStartsTheFirstStepAtOnce) {
    enter(meadow());
    app->autowalk_to({103, 101, 7});

    // The whole list is read, not just the auto-walks, to prove that a plain walk sends one
    // command and nothing before or after it.
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 1u);
    const auto* autowalk = std::get_if<cmd::AutoWalk>(&commands[0]);
    ASSERT_NE(autowalk, nullptr);
    // A diagonal step costs three straight ones: three steps east and one south.
    ASSERT_EQ(autowalk->steps.size(), 4u);
    EXPECT_EQ(walk().state.route.front(), centre);
    EXPECT_EQ(walk().state.route.back(), (Position{103, 101, 7}));
    // The route holds squares and the command holds steps: four steps join five squares, the first
    // of them the one the player stands on.
    EXPECT_EQ(walk().state.route.size(), 5u);
    EXPECT_FALSE(walk().state.route_ends_short);
    EXPECT_EQ(walk().state.goal, (Position{103, 101, 7}));

    // The first step is predicted with the time the server will take for it.
    const auto delta = kemu::game::path::step_delta(autowalk->steps[0]);
    ASSERT_TRUE(app->scene.predicted_step);
    EXPECT_EQ(app->scene.predicted_step, delta);
    EXPECT_EQ(app->scene.predicted_origin, centre);
    const auto& motion = app->scene.walk.motions.at(app->game->player_id);
    const auto step = kemu::game::motion::step_duration(220, 100);
    // For speed 220 on ground 100 a straight step lasts 500 ms: 100 000 / 220 is about 455,
    // rounded up to the next 50. A diagonal one would last three times that.
    EXPECT_EQ(motion.duration, kemu::game::motion::is_diagonal(motion.direction) ? step * 3 : step);
    EXPECT_EQ(motion.start, clock.now());
    EXPECT_EQ(status(), "");
}

// Each case changes a fresh meadow, asks for a walk and then checks both sides of the outcome: an
// accepted goal gives one command and a route ending on it, a refused one gives a status text and
// leaves no walk state behind.
TEST_F(WalkApp, GoalsAndSquareCosts) {
    struct Case {
        const char* name;
        std::function<void(vandel::testing::SnapshotBuilder&)> world;
        Position goal;
        bool routed;
        std::string status;
        std::vector<Position> avoided = {};  // squares the route must not cross
    };
    const Position goal{104, 100, 7};
    // Walls off the column x = 102 over the full height of the meadow and puts `id` in the one
    // gap. A `gap_y` beyond 110 matches no square, so the column stays closed, as with 999 below.
    auto wall_across = [](vandel::testing::SnapshotBuilder& b, std::uint16_t id, std::uint16_t gap_y) {
        for (std::uint16_t y = 90; y <= 110; ++y) {
            if (y != gap_y) b.item({102, y, 7}, wall);
        }
        if (gap_y <= 110) b.item({102, gap_y, 7}, id);
    };
    const std::vector<Case> cases = {
        {"a wall as goal is refused", [](auto& b) { b.item({104, 100, 7}, wall); }, goal, false,
         vandel::app::walk::not_possible_text},
        {"a creature never blocks the goal",
         [](auto& b) { b.creature({104, 100, 7}, vandel::testing::creature(0x10000002)); }, goal, true, ""},
        {"a creature on the way is walked around",
         [](auto& b) { b.creature({101, 100, 7}, vandel::testing::creature(0x10000002)); }, {102, 100, 7}, true, "",
         {{101, 100, 7}}},
        {"a path blocker as goal is reachable", [](auto& b) { b.item({104, 100, 7}, rocks); }, goal, true, ""},
        {"a path blocker on the way is avoided", [](auto& b) { b.item({101, 100, 7}, rocks); }, {102, 100, 7}, true,
         "", {{101, 100, 7}}},
        {"a field is crossed when nothing else leads there",
         [&](auto& b) { wall_across(b, fire, 100); }, goal, true, ""},
        {"a field is walked around when a way exists",
         [&](auto& b) {
             // The fire stands in the straight line and a second gap opens four squares further
             // south. The detour takes 12 straight steps against 4 through the fire, so the
             // planner has to accept eight more steps to stay off the field.
             wall_across(b, fire, 100);
             b.state.world->insert_tile({102, 104, 7}, kemu::game::world::Tile{kemu::game::world::Item{grass, 0}});
         },
         goal, true, "", {{102, 100, 7}}},
        {"no way through a closed wall", [&](auto& b) { wall_across(b, wall, 999); }, goal, false,
         vandel::app::walk::no_way_text},
        {"a goal out of sight with no minimap is no way", [](auto&) {}, {130, 100, 7}, false,
         vandel::app::walk::no_way_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = meadow();
        c.world(b);
        enter(b);
        app->autowalk_to(c.goal);
        const auto walks = sent<cmd::AutoWalk>();
        EXPECT_EQ(walks.size(), c.routed ? 1u : 0u);
        EXPECT_EQ(status(), c.status);
        if (!c.routed) {
            // A refused goal must leave nothing for a later redraw to take up again, hence the
            // checks on the goal, the route and the prediction as well as on the command.
            EXPECT_FALSE(walk().state.goal);
            EXPECT_TRUE(walk().state.route.empty());
            EXPECT_FALSE(app->scene.predicted_step);
            continue;
        }
        // The route has to end on the goal itself, also where a creature or a path blocker stands
        // there; stopping on the square before it would fail here.
        EXPECT_EQ(walk().state.route.back(), c.goal);
        for (const auto& square : c.avoided) {
            EXPECT_EQ(std::count(walk().state.route.begin(), walk().state.route.end(), square), 0);
        }
    }
}

// Squares beyond the known map are routed over what the minimap remembers, with the same rule for
// path blockers: they close the way through but may be the goal.
TEST_F(WalkApp, RoutesOutOfSightFollowTheMinimap) {
    enter(meadow());
    // A strip of remembered squares east of the known map; one of them blocks paths.
    for (std::uint16_t x = 111; x <= 115; ++x)
        app->feature<vandel::app::minimap::MinimapFeature>().map.record_ground({x, 100, 7}, 5, true, x != 113, 0);
    // The strip is one square wide and joins the meadow at (110, 100). Square 112 comes before the
    // blocker at 113, while 115 lies behind it and there is no row beside the strip to go round
    // by.
    app->autowalk_to({112, 100, 7});
    EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    app->autowalk_to({115, 100, 7});
    EXPECT_TRUE(sent<cmd::AutoWalk>().empty());
    EXPECT_EQ(status(), vandel::app::walk::no_way_text);
    // A path blocker is fine as the goal.
    app->autowalk_to({113, 100, 7});
    EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
}

// Following and chasing would pull the player off the route, so both are called off before the
// auto-walk goes out. The order of the three commands is part of what is checked.
TEST_F(WalkApp, PlanningStopsFollowingAndChasingFirst) {
    enter(meadow());
    app->follow_target = 0x10000005;
    app->attack_target = 0x10000006;
    app->combat_modes = {1, 1, 0};
    app->autowalk_to({103, 100, 7});
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 3u);
    // Creature 0 stands for following nobody.
    EXPECT_EQ(std::get<cmd::Follow>(commands[0]).creature, 0u);
    const auto& modes = std::get<cmd::FightModes>(commands[1]);
    // Chasing alone is switched off; the fight and secure modes go back to the server with the
    // values they had.
    EXPECT_EQ((std::array{modes.fight, modes.chase, modes.secure}), (std::array<std::uint8_t, 3>{1, 0, 0}));
    EXPECT_TRUE(std::holds_alternative<cmd::AutoWalk>(commands[2]));
    EXPECT_FALSE(app->follow_target);
    EXPECT_EQ(app->combat_modes.chase, 0);

    // Without the override, chasing stays on.
    app->settings.auto_chase_override = false;
    app->combat_modes.chase = 1;
    // A prediction still running would make the next plan start from the square ahead, so it is
    // cleared to let the second walk start from the centre like the first.
    app->scene.predicted_step.reset();
    app->autowalk_to({104, 100, 7});
    EXPECT_EQ(sent<cmd::FightModes>().size(), 0u);
}

// A plan made in the middle of a step starts where that step will end. Planned from the old
// square, the route would repeat the step already under way.
TEST_F(WalkApp, AClickDuringAPredictedStepPlansFromTheSquareAhead) {
    enter(meadow());
    app->install_prewalk(1, false, clock.now());  // stepping east
    ASSERT_TRUE(app->scene.predicted_step);
    const auto before = app->scene.walk.motions.at(app->game->player_id);
    // The step lasts 500 ms, so after 100 ms it is still running. From (101, 100) the goal is
    // three steps away, not four.
    clock.advance(100ms);
    app->autowalk_to({104, 100, 7});
    const auto walks = sent<cmd::AutoWalk>();
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(walks[0].steps.size(), 3u);
    EXPECT_EQ(walk().state.route.front(), (Position{101, 100, 7}));
    // The running prediction is left alone.
    EXPECT_EQ(app->scene.walk.motions.at(app->game->player_id).start, before.start);
}

// The holds stop the prediction, not the request: the auto-walk still goes to the server, but the
// player is not shown moving before the server has said so.
TEST_F(WalkApp, NoStepIsPredictedWhileSomethingHoldsThePlayer) {
    struct Case {
        const char* name;
        std::function<void(vandel::ClientApp&)> hold;
    };
    const std::vector<Case> cases = {
        {"dead", [](auto& a) { a.dead = true; }},
        {"health 0", [](auto& a) {
             // The app's state is replaced by an altered copy, in the way a new snapshot would
             // replace it, and is not edited in place.
             auto g = std::make_shared<kemu::game::GameState>(*a.game);
             g->world->edit_creatures(g->player_id, [](auto& c) { c.health = 0; });
             a.game = g;
         }},
        {"walk lock", [](auto& a) { a.lock_walk_for(); }},
        {"speed 0", [](auto& a) {
             auto g = std::make_shared<kemu::game::GameState>(*a.game);
             g->world->set_creature_speed(g->player_id, 0);
             a.game = g;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(meadow());
        c.hold(*app);
        app->autowalk_to({103, 100, 7});
        EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
        EXPECT_FALSE(app->scene.predicted_step);
    }
}

// Without a connection the walk is turned down before any state changes. Following stays on as
// well, since the command that would end it could not be sent either.
TEST_F(WalkApp, OfflineNothingIsPlannedOrPredictedAndTheStatusLineSaysSo) {
    enter(meadow(), /*with_net=*/false);
    app->follow_target = 0x10000005;
    app->autowalk_to({103, 100, 7});
    EXPECT_FALSE(app->scene.predicted_step);
    EXPECT_TRUE(app->scene.walk.motions.empty());
    EXPECT_FALSE(walk().state.goal);
    EXPECT_TRUE(walk().state.route.empty());
    EXPECT_EQ(app->follow_target, 0x10000005u);
    EXPECT_EQ(status(), vandel::app::not_sent_text);
}

// The goal and the time are set by hand, so the auto-walk can come from the redraw alone. The time
// counts as reached when the clock equals it: nothing happens 50 ms early, and the route goes out
// exactly on time.
TEST_F(WalkApp, TheRedrawRoutesAgainOnceTheReplanTimeHasCome) {
    enter(meadow());
    walk().state.goal = Position{103, 100, 7};
    walk().state.replan_at = clock.now() + 50ms;
    app->redraw();
    EXPECT_TRUE(sent<cmd::AutoWalk>().empty());
    clock.advance(50ms);
    app->redraw();
    EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    EXPECT_FALSE(walk().state.replan_at);
    EXPECT_TRUE(app->scene.predicted_step);
    // A time without a goal only empties itself.
    walk().state.goal.reset();
    walk().state.replan_at = clock.now();
    app->redraw();
    EXPECT_TRUE(sent<cmd::AutoWalk>().empty());
    EXPECT_FALSE(walk().state.replan_at);
}

TEST_F(WalkApp, PredictedStepsOnlyOntoSquaresThePlayerMayEnter) {
    auto b = meadow();
    b.item({101, 100, 7}, wall);
    b.creature({99, 100, 7}, vandel::testing::creature(0x10000002));
    enter(b);
    // Direction 1 is east, 3 is west and 8 names no step at all. In none of these cases may a
    // prediction be left behind, since it would show the player on a square it cannot reach.
    for (std::uint8_t blocked : {1, 3, 8}) {  // a wall, a creature, no direction
        app->install_prewalk(blocked, false, clock.now());
        EXPECT_FALSE(app->scene.predicted_step) << int(blocked);
    }
    // Direction 5 moves one square along both axes. The straight step of 500 ms is charged three
    // times, so this glide lasts 1500 ms.
    app->install_prewalk(5, true, clock.now());  // south-east, diagonal: three step times
    ASSERT_TRUE(app->scene.predicted_step);
    EXPECT_EQ(*app->scene.predicted_step, (std::pair<std::int32_t, std::int32_t>{1, 1}));
    EXPECT_EQ(app->scene.walk.motions.at(app->game->player_id).duration,
              kemu::game::motion::step_duration(220, 100) * 3);
}

TEST_F(WalkApp, TheWalkLockKeepsTheLaterTime) {
    enter(meadow());
    app->lock_walk_for();
    clock.advance(50ms);
    app->lock_walk_for();
    // The first lock has 150 ms left at this point and the second has 200, so the later end
    // stands.
    EXPECT_EQ(walk().state.lock, clock.now() + 200ms);
}

TEST_F(WalkApp, StandBesideTakesTheNeighbourOnThePlayersSide) {
    auto b = meadow();
    b.item({104, 100, 7}, wall);
    enter(b);
    // The player is west of the wall and level with it, so the nearest free neighbour is the one
    // directly west.
    EXPECT_EQ(app->stand_beside({104, 100, 7}), (Position{103, 100, 7}));
    // Here the player is to the south-west, and the diagonal neighbour on that side is taken: one
    // less in x, one more in y. Diagonal squares count as beside the target.
    EXPECT_EQ(app->stand_beside({104, 97, 7}), (Position{103, 98, 7}));
    // No walkable neighbour.
    EXPECT_FALSE(app->stand_beside({130, 130, 7}));
}

TEST_F(WalkApp, WalkThenUseRecordsTheUseForTheMerge) {
    auto b = meadow();
    b.item({105, 100, 7}, wall);
    b.item({110, 104, 7}, wall);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            // Closes all eight squares around (110, 104), the target itself being left out because
            // it already has its wall. The sums are of type int and need the cast to fit the
            // 16-bit coordinates inside braces.
            if (dx != 0 || dy != 0) b.item({static_cast<std::uint16_t>(110 + dx), static_cast<std::uint16_t>(104 + dy), 7}, wall);
        }
    }
    enter(b);
    // A square nobody may stand on is walked up to: the free square beside it on the player's side.
    EXPECT_TRUE(app->walk_then_use({105, 100, 7}));
    EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    // The use is not sent yet, only noted. `target` is the square to be used and `goal` the square
    // to walk to; they differ here because the target is a wall, and the updates that follow
    // compare the player's position with them.
    EXPECT_EQ(walk().state.pending.kind, vandel::app::walk::use_action);
    EXPECT_EQ(walk().state.pending.target, (Position{105, 100, 7}));
    EXPECT_EQ(walk().state.pending.goal, (Position{104, 100, 7}));
    EXPECT_EQ(walk().state.goal, (Position{104, 100, 7}));
    // Walled in on every side: nothing is done.
    walk().state.reset_autowalk();
    EXPECT_FALSE(app->walk_then_use({110, 104, 7}));
    // The earlier auto-walk was already read, so an empty list shows that the failed call sent
    // nothing.
    EXPECT_TRUE(fake_net.commands().empty());
    // A walkable square is walked onto.
    EXPECT_TRUE(app->walk_then_use({104, 102, 7}));
    EXPECT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    EXPECT_EQ(walk().state.pending.target, (Position{104, 102, 7}));
    EXPECT_EQ(walk().state.pending.goal, (Position{104, 102, 7}));
}

// ---- Reconciliation with the world updates

TEST_F(WalkApp, APredictedStepIsConfirmedKeptOrAbandonedByTheNextUpdate) {
    enter(meadow());
    const auto id = app->game->player_id;
    app->install_prewalk(1, false, clock.now());
    update(meadow(centre));  // still on the start square: the prediction runs on
    EXPECT_TRUE(app->scene.predicted_step);
    EXPECT_TRUE(app->scene.walk.motions.contains(id));
    update(meadow({101, 100, 7}));  // at the destination: confirmed, the glide carries on
    EXPECT_FALSE(app->scene.predicted_step);
    EXPECT_TRUE(app->scene.walk.motions.contains(id));

    // From (101, 100) this step aims at (102, 100). The update puts the player on (101, 101),
    // which is neither where the step began nor where it was to end, so the glide is dropped along
    // with the prediction.
    app->install_prewalk(1, false, clock.now());
    update(meadow({101, 101, 7}));  // somewhere else: the prediction failed
    EXPECT_FALSE(app->scene.predicted_step);
    EXPECT_FALSE(app->scene.walk.motions.contains(id));
}

// Each refusal schedules a new plan and counts it; the fifth one ends the walk. There is no redraw
// in this test, so the scheduled plans do not run and the route stays the same throughout.
TEST_F(WalkApp, RefusedAutoWalkStepsRetryFourTimesThenGiveUp) {
    enter(meadow());
    app->autowalk_to({104, 100, 7});
    ASSERT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    // The first entry of the route is the player's own square, so the refused step was aimed at
    // the second one.
    const auto next_square = walk().state.route.at(1);
    for (int refusal = 1; refusal <= 4; ++refusal) {
        update(meadow(centre, 3), 1);
        SCOPED_TRACE(refusal);
        EXPECT_TRUE(walk().state.goal);
        EXPECT_EQ(walk().state.replan_count, refusal);
        EXPECT_EQ(walk().state.replan_at, clock.now() + 50ms);
        EXPECT_EQ(walk().state.lock, clock.now() + 50ms);
        EXPECT_FALSE(app->scene.predicted_step);
        // The same square is refused four times and still stands in the list once; repeated
        // refusals must not pile up duplicates.
        EXPECT_EQ(walk().state.blocked, (std::vector<Position>{next_square}));
        // The hint remembers the refused direction and the facing the player had.
        EXPECT_TRUE(walk().state.turn_hint.active);
        EXPECT_EQ(walk().state.turn_hint.direction, 1);
        EXPECT_EQ(walk().state.turn_hint.facing, 3);
        EXPECT_EQ(status(), "");
    }
    // The fifth refusal in a row: the goal and the route go, and the status line now tells the
    // player, after staying silent during the retries.
    update(meadow(centre, 3), 1);
    EXPECT_FALSE(walk().state.goal);
    EXPECT_TRUE(walk().state.route.empty());
    EXPECT_EQ(status(), vandel::app::walk::no_way_text);
    // The hint fades once the player faces elsewhere.
    update(meadow(centre, 3));
    EXPECT_TRUE(walk().state.turn_hint.active);
    update(meadow(centre, 0));
    EXPECT_FALSE(walk().state.turn_hint.active);
}

TEST_F(WalkApp, TheRedrawReplansARefusedAutoWalkAroundTheBlockedSquare) {
    enter(meadow());
    app->autowalk_to({103, 100, 7});
    ASSERT_EQ(sent<cmd::AutoWalk>().size(), 1u);
    // The refusal marks (101, 100), the first square of the straight route, as blocked. Once the
    // 50 ms wait is over, the redraw has to find a way past it, at best five straight steps where
    // there were three.
    update(meadow(), 1);
    clock.advance(50ms);
    app->redraw();
    const auto walks = sent<cmd::AutoWalk>();
    ASSERT_EQ(walks.size(), 1u);
    EXPECT_EQ(std::count(walk().state.route.begin(), walk().state.route.end(), Position{101, 100, 7}), 0);
}

// With no auto-walk running, a refusal is put down to the last key step, provided that step is
// recent: 900 ms still counts, 1500 ms does not. An older step may have nothing to do with the
// refusal.
TEST_F(WalkApp, ARefusedKeyStepMarksItsSquareOnlyWhileFresh) {
    struct Case {
        std::chrono::milliseconds since_key;
        bool marked;
    };
    for (const auto& c : {Case{900ms, true}, Case{1500ms, false}}) {
        SCOPED_TRACE(c.since_key.count());
        enter(meadow());
        walk().state.last_key_step = {clock.now(), true, 2};
        clock.advance(c.since_key);
        update(meadow(), 2);
        ASSERT_EQ(walk().state.blocked_square.has_value(), c.marked);
        if (!c.marked) continue;
        EXPECT_EQ(walk().state.blocked_square->square, (Position{100, 101, 7}));
        ASSERT_TRUE(walk().state.blocked_square->things);
        // The things lying on the square are kept with the mark, here the grass alone. A later
        // change to them is what makes the square worth predicting again.
        EXPECT_EQ(walk().state.blocked_square->things->size(), 1u);
        EXPECT_EQ(walk().state.blocked_square->taken, clock.now());
    }
}

// A move longer than one step holds the keys so that a key still held does not walk on at once
// from the new place. In these cases two squares or one floor hold for 50 ms, three squares or two
// floors for 200 ms; a single diagonal step is no jump.
TEST_F(WalkApp, AJumpHoldsTheWalkingKeys) {
    struct Case {
        Position to;
        std::optional<std::chrono::milliseconds> hold;
    };
    const std::vector<Case> cases = {
        {{101, 101, 7}, std::nullopt},
        {{102, 100, 6}, 50ms},
        {{102, 100, 7}, 50ms},
        {{103, 100, 6}, 200ms},
        {{100, 100, 9}, 200ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kemu::game::world::to_string(c.to));
        enter(meadow());
        update(meadow());  // the first update has nothing before it
        // Set to show that moving clears the count of failed attempts, also in the case that is an
        // ordinary step.
        walk().state.replan_count = 2;
        update(meadow(c.to));
        EXPECT_EQ(walk().state.post_jump_hold, c.hold ? std::optional(clock.now() + *c.hold) : std::nullopt)
            << kemu::game::world::to_string(c.to);
        EXPECT_EQ(walk().state.replan_count, 0);
    }
}

TEST_F(WalkApp, TheAutoWalkEndsAtItsGoalAndReplansAtTheEndOfAShortRoute) {
    enter(meadow());
    app->autowalk_to({103, 100, 7});
    update(meadow({103, 100, 7}));
    EXPECT_FALSE(walk().state.goal);
    EXPECT_TRUE(walk().state.route.empty());

    // A walk whose route ends short of its goal, set up by hand: the goal lies outside the meadow
    // and the route stops at its eastern edge. Reaching that edge must keep the goal and plan
    // again.
    walk().state.goal = Position{120, 100, 7};
    walk().state.route_ends_short = true;
    walk().state.route_end = {110, 100, 7};
    walk().state.replan_count = 3;
    update(meadow({110, 100, 7}));
    EXPECT_FALSE(walk().state.route_ends_short);
    EXPECT_EQ(walk().state.replan_count, 0);
    // Due at once, so the next redraw plans the following stretch. The count of failed attempts
    // starts over, as this is progress and not a refusal.
    EXPECT_EQ(walk().state.replan_at, clock.now());
}

// The meadow with a crate on eleven layers of moss at (104, 102), the player at `at`.
constexpr Position chest{104, 102, 7};
vandel::testing::SnapshotBuilder world_with_chest(Position at) {
    auto b = meadow(at);
    // The grass is at stack position 0 and the moss takes 1 to 11, which puts the crate at 12. The
    // tall stack shows that the position is sent as it is and not cut to a smaller limit.
    for (int i = 0; i < 11; ++i) b.item(chest, moss);
    b.item(chest, crate);  // stack position 12
    return b;
}

TEST_F(WalkApp, AWalkThenUseFiresBesideItsTarget) {
    enter(world_with_chest(centre));
    ASSERT_TRUE(app->walk_then_use(chest));
    (void)fake_net.commands();
    update(world_with_chest({102, 101, 7}));  // two squares away: nothing yet
    EXPECT_TRUE(fake_net.commands().empty());
    EXPECT_EQ(walk().state.pending.kind, vandel::app::walk::use_action);

    update(world_with_chest({103, 101, 7}));  // diagonal to the target: stop, then use the top item
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 2u);
    // The stop has to come before the use; without it the server would go on with the rest of the
    // route while the item is being used.
    EXPECT_TRUE(std::holds_alternative<cmd::StopWalk>(commands[0]));
    const auto& use = std::get<cmd::UseItem>(commands[1]);
    EXPECT_EQ(use.pos, chest);
    EXPECT_EQ(use.item, crate);
    EXPECT_EQ(use.stack, 12);  // the stack position as it is: the byte holds it
    EXPECT_EQ(walk().state.pending.kind, vandel::app::walk::no_action);
    EXPECT_FALSE(walk().state.goal);

    // A use-with that arrives on the goal itself sends no stop.
    enter(world_with_chest(centre));
    app->autowalk_to(chest);
    // The pending goal has to equal the goal being walked to, which is why autowalk_to(chest)
    // comes first. Without a matching goal the update drops the pending use, as the last part of
    // this test shows.
    walk().state.pending = {vandel::app::walk::use_with_action, chest, chest, {65535, 64, 0}, crate, 0};
    (void)fake_net.commands();
    update(world_with_chest(chest));
    const auto used = sent<cmd::UseWith>();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].from, (Position{65535, 64, 0}));
    EXPECT_EQ(used[0].to, chest);
    EXPECT_EQ(used[0].to_stack, 13);  // above the grass, the player and the moss

    // A pending use whose goal is no longer walked to is dropped.
    enter(world_with_chest(centre));
    // No walk is started in this part, so the pending use has no goal to match. The player then
    // stands right beside the target, which shows that being near it is not enough.
    walk().state.pending = {vandel::app::walk::use_action, chest, chest, {}, 0, 0};
    update(world_with_chest({103, 101, 7}));
    EXPECT_EQ(walk().state.pending.kind, vandel::app::walk::no_action);
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST_F(WalkApp, DeathEndsTheWalkWithTheUseItWasGoingFor) {
    enter(world_with_chest(centre));
    ASSERT_TRUE(app->walk_then_use(chest));
    ASSERT_TRUE(walk().state.goal);
    (void)fake_net.commands();
    // Two squares from the chest the use is not due yet, so it is the death that clears it here
    // and not the arrival.
    auto dying = world_with_chest({102, 101, 7});
    dying.state.death = kemu::game::Death{0, 10};
    update(dying);
    EXPECT_FALSE(walk().state.goal);
    EXPECT_TRUE(walk().state.route.empty());
    EXPECT_EQ(walk().state.pending.kind, vandel::app::walk::no_action);
    // Come to lie beside the chest, the player uses nothing.
    update(world_with_chest({103, 101, 7}));
    // The commands were last read before the death, so this covers both updates: neither sends a
    // stop, a walk or a use.
    EXPECT_TRUE(fake_net.commands().empty());
}

TEST(WalkRules, GoalOnThePlayersFloorAndClimbableStacks) {
    using vandel::app::walk::walk_goal_on_player_floor;
    // A square is shifted by one in x and y for each floor between it and the player: floor 6 seen
    // from 7 gives -1, so (100, 100) becomes (99, 99). Each coordinate is held within 0 and 65535
    // on its own, so one may stay at its limit while the other still moves.
    EXPECT_EQ(walk_goal_on_player_floor({100, 100, 6}, 7), (Position{99, 99, 7}));
    EXPECT_EQ(walk_goal_on_player_floor({0, 5, 6}, 7), (Position{0, 4, 7}));
    EXPECT_EQ(walk_goal_on_player_floor({65535, 10, 8}, 7), (Position{65535, 11, 7}));

    const auto types = walk_types();
    const kemu::game::world::Tile tile{kemu::game::world::Item{grass, 0}, kemu::game::world::Item{crate, 0},
                                       vandel::testing::creature(1), kemu::game::world::Item{crate, 0}};
    // Both crates count although a creature stands between them in the stack; the grass and the
    // creature add nothing.
    EXPECT_EQ(vandel::app::walk::elevated_items(tile, types), 2u);
}

// ---- Walking by keys: the input routing hands the keys to the mapper, each redraw takes the step

class KeyWalkApp : public WalkApp {
protected:
    // A press goes through the app's input like a real one. Turns are sent straight from it, but a
    // step waits for the next redraw, so a test that expects a step has to redraw after pressing.
    void press(kemu::platform::Key key, kemu::platform::Modifiers m = {}) {
        app->input(kemu::platform::input::Key{key, m, true});
    }
    void release(kemu::platform::Key key) { app->input(kemu::platform::input::Key{key, {}, false}); }
    // Redraws every 10 ms for `span`: the walk commands sent, each with the milliseconds since the first redraw.
    std::vector<std::pair<int, std::uint8_t>> walk_for(std::chrono::milliseconds span) {
        std::vector<std::pair<int, std::uint8_t>> steps;
        // The end is left out: 10 ms means a single redraw at 0. The clock is left `span` later
        // than it was, and commands other than walks are read and dropped on the way.
        for (auto t = 0ms; t < span; t += 10ms) {
            app->redraw();
            for (const auto& c : fake_net.commands()) {
                if (const auto* w = std::get_if<cmd::Walk>(&c)) steps.emplace_back(static_cast<int>(t.count()), w->direction);
            }
            clock.advance(10ms);
        }
        return steps;
    }
};

TEST_F(KeyWalkApp, AHeldKeyStepsAtThePlayersSpeedOnTheGroundAhead) {
    using kemu::platform::Key;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::uint16_t speed;
        bool muddy;
        std::uint8_t direction;
        int gap;  // ms between two steps
    };
    const Case cases[] = {
        {"on grass", {Key::Down}, 220, false, 2, 500},        // 100 000 / 220 rounded up to 50 ms
        {"onto mud", {Key::Right}, 220, true, 1, 950},        // the ground ahead counts, not the grass underfoot
        {"diagonal", {Key::Up, Key::Right}, 500, false, 4, 600},  // a straight step of 200 ms, three times over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enter(meadow(centre, 2, c.speed, c.muddy));
        for (const Key key : c.keys) press(key);
        // The 50 ms on top let the second step show itself and leave no room for a third. For a
        // gap of 500 ms the redraws run from 0 to 540.
        const auto steps = walk_for(std::chrono::milliseconds(c.gap + 50));
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0], (std::pair<int, std::uint8_t>{0, c.direction}));
        EXPECT_EQ(steps[1], (std::pair<int, std::uint8_t>{c.gap, c.direction}));
        // Each step glides on screen before the server answers.
        ASSERT_TRUE(app->scene.predicted_step);
        // The glide lasts exactly as long as the wait for the next step, so the player neither
        // pauses between two steps nor is cut off in the middle of one.
        EXPECT_EQ(app->scene.walk.motions.at(app->game->player_id).duration,
                  std::chrono::milliseconds(c.gap));
        for (const Key key : c.keys) release(key);
    }
}

// A key takes over from everything else that moves the player. The stop, the end of following and
// the end of chasing all go out before the step itself, so that none of them can cancel it.
TEST_F(KeyWalkApp, AKeyStepEndsTheAutoWalkFollowingAndChasing) {
    enter(meadow());
    app->autowalk_to({103, 100, 7});
    app->follow_target = 0x10000005;
    app->attack_target = 0x10000006;
    app->combat_modes = {1, 1, 0};
    (void)fake_net.commands();

    press(kemu::platform::Key::Down);
    app->redraw();
    const auto commands = fake_net.commands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<cmd::StopWalk>(commands[0]));
    EXPECT_EQ(std::get<cmd::Follow>(commands[1]).creature, 0u);
    EXPECT_EQ(std::get<cmd::FightModes>(commands[2]).chase, 0);
    EXPECT_EQ(std::get<cmd::Walk>(commands[3]).direction, 2);
    EXPECT_FALSE(walk().state.goal);
    EXPECT_TRUE(walk().state.route.empty());
    // The eastward step the auto-walk had predicted gives way to the step south of the key.
    EXPECT_EQ(app->scene.predicted_step, (std::pair<std::int32_t, std::int32_t>{0, 1}));
    // The time and the direction are noted so that a refusal arriving soon after can be traced
    // back to this step and its square.
    EXPECT_EQ(walk().state.last_key_step.at, clock.now());
    EXPECT_TRUE(walk().state.last_key_step.active);
    EXPECT_EQ(walk().state.last_key_step.direction, 2);
}

TEST_F(KeyWalkApp, ASquareTheServerRefusedIsNotPredictedAgainUntilItChanges) {
    using kemu::platform::Key;
    enter(meadow());
    press(Key::Down);
    ASSERT_EQ(walk_for(10ms).size(), 1u);
    update(meadow(), 2);
    ASSERT_TRUE(walk().state.blocked_square);
    EXPECT_EQ(walk().state.blocked_square->square, (Position{100, 101, 7}));

    // Still held: the key asks again once the refused step's time is over; the square is not shown entered,
    // and a refused step holds the next one back only briefly.
    const auto again = walk_for(610ms);
    // The step began 10 ms before this loop and lasts 500, so the key asks again after about 490
    // ms and once more 100 ms later. A full step time between the two would leave room for one
    // request only.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].first - again[0].first, 100);
    EXPECT_FALSE(app->scene.predicted_step);

    // Something changed on the square: the next step shows at once again.
    auto changed = meadow();
    // The square now holds moss as well as grass and no longer matches the things kept with the
    // refusal, so the old answer does not apply to it any more.
    changed.item({100, 101, 7}, moss);
    update(changed);
    EXPECT_EQ(walk_for(110ms).size(), 1u);
    EXPECT_TRUE(app->scene.predicted_step);
    release(Key::Down);
}

TEST_F(KeyWalkApp, ATurnShowsAtOnceUnlessThePlayerIsSteppingThatWay) {
    using kemu::platform::Key;
    const kemu::platform::Modifiers ctrl{true, false, false};
    enter(meadow());
    press(Key::Left, ctrl);
    // No redraw has taken place since the press, so the turn must have gone out from the input
    // itself.
    EXPECT_EQ(sent<cmd::Turn>().size(), 1u);
    const auto& turned = walk().state.predicted_facing;
    EXPECT_TRUE(turned.active);
    EXPECT_EQ(turned.facing, 3);
    // The old facing is kept beside the new one because the updates are compared with it: 2 means
    // that the server has not turned the player yet, and anything else ends the prediction.
    EXPECT_EQ(turned.previous, 2);
    // Held while the server still shows the old facing; given up once it shows another.
    update(meadow());
    EXPECT_TRUE(walk().state.predicted_facing.active);
    update(meadow(centre, 3));
    EXPECT_FALSE(walk().state.predicted_facing.active);

    // Mid-step southwards a turn south changes nothing; a turn east goes out.
    release(Key::Left);
    clock.advance(300ms);
    press(Key::Down);
    // The step south takes 500 ms and 10 have passed, so both turns below fall in the middle of
    // it.
    ASSERT_EQ(walk_for(10ms).size(), 1u);
    release(Key::Down);
    press(Key::Down, ctrl);
    // The step already turns the player south, so a turn the same way would tell the server
    // nothing new.
    EXPECT_TRUE(sent<cmd::Turn>().empty());
    press(Key::Right, ctrl);
    const auto turns = sent<cmd::Turn>();
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].direction, 1);
}

}  // namespace
