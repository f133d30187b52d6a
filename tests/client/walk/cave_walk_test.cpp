// Auto-walk in the small world with the generated type table, planned by the application and walked by the
// test server through the network thread: a walk keeps off stairs and ladders on its way and takes one only
// when it is the walk's goal.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "client/support/app_fixture.hpp"
#include "client/support/pixel_client.hpp"
#include "dat/things.hpp"
#include "game/game_state.hpp"
#include "client/net/config.hpp"
#include "client/net/net.hpp"
#include "testserver/small_world.hpp"
#include "testserver/test_server.hpp"

namespace vandel {
namespace {

using namespace std::chrono_literals;
using kemu::game::world::Position;
using kemu::testserver::SmallWorld;

class CaveWalk : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        auto loaded = kemu::dat::load_dat(VANDEL_BINARY_DIR "/assets/things/800/Velka.dat");
        ASSERT_TRUE(loaded) << "the generated assets are missing";
        auto things = std::make_shared<const kemu::dat::Things>(std::move(*loaded));
        make_app(false);
        app->things = things;
        app->net.emplace(net::spawn_net(std::make_shared<testing::pixels::NoWaker>(), things, net::config_for("")));
    }
    // The network thread ends once its command sender has gone; it must be gone before the process is.
    void TearDown() override {
        if (app && app->net) {
            auto stopped = app->net->stopped;
            app.reset();
            EXPECT_TRUE(stopped->wait_for(10s));
        }
        AppFixture::TearDown();
    }
    Position player() const { return app->game->world->centre; }
};

TEST_F(CaveWalk, AWalkTakesStairsOrALadderOnlyAsItsGoal) {
    auto script = testing::pixels::small_world_script();
    script.live.world_tick = 1h;  // nothing but the walks
    const kemu::testserver::TestServer server(script);
    ASSERT_TRUE(testing::pixels::enter_small_world(*app, server));
    ASSERT_EQ(player(), (Position{SmallWorld::start.x, SmallWorld::start.y, SmallWorld::start.z}));

    // One walk after the other, each from where the last one ended.
    struct Walk {
        const char* name;
        Position goal;
        Position ends;
    };
    const Walk walks[] = {
        {"onto the stairs: down into the cave", {104, 100, 7}, {104, 100, 8}},
        {"across the cave, the ladder in the straight way", {110, 100, 8}, {110, 100, 8}},
        {"onto the ladder: up to the square south of it", {106, 100, 8}, {106, 101, 7}},
        {"one square north", {106, 100, 7}, {106, 100, 7}},
        {"across the meadow, the stairs in the straight way", {102, 100, 7}, {102, 100, 7}},
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE(w.name);
        const Position from = player();
        app->autowalk_to(w.goal);
        // The walk ends on its goal or where a floor change took the player.
        ASSERT_TRUE(testing::pixels::pump_until(*app, [&] {
            const Position at = player();
            return at == w.goal || at.z != from.z;
        })) << "the player stood at " << kemu::game::world::to_string(player());
        ASSERT_EQ(kemu::game::world::to_string(player()), kemu::game::world::to_string(w.ends));
    }
}

}  // namespace
}  // namespace vandel
