// The network thread plays the test server's small world: it enters, walks (into the rows and columns
// that scroll into view, against a wall, down the stairs and up the ladder), opens and closes the chest
// and greets the NPC, and the snapshots show the map, the player, the container and the speech as the
// server sent them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

#include "assetgen/ids.hpp"
#include "client/persist/minimap_saver.hpp"
#include "dat/things.hpp"
#include "game/minimap.hpp"
#include "live_client.hpp"
#include "small_world_support.hpp"
#include "support/wire_bytes.hpp"
#include "testserver/small_world.hpp"

// Readable failure output for the records the snapshots are compared by.
namespace kemu::game {
void PrintTo(const TalkLine& l, std::ostream* os) {
    *os << l.speaker << " (level " << l.level << ", type " << int(l.speak_type) << ", channel "
        << (l.channel ? std::to_string(*l.channel) : "none") << "): " << l.text;
}
namespace ambient {
void PrintTo(const Talk& t, std::ostream* os) {
    *os << t.speaker << " at " << world::to_string(t.position) << " (type " << int(t.speak_type) << "): " << t.text;
}
}  // namespace ambient
}  // namespace kemu::game

namespace vandel::net {
namespace {

using namespace test_support;
namespace ts = kemu::testserver;
using kemu::game::world::Creature;
using kemu::game::world::Position;
namespace ids = kemu::assetgen::ids;

ts::Script small_world_script(std::chrono::milliseconds tick) {
    auto script = one_account();
    script.live.world = ts::SmallWorld::sessions();
    script.live.world_tick = tick;
    return script;
}

bool player_on(const kemu::game::GameState& s, Position p) {
    const auto* tile = s.world ? s.world->tile(p) : nullptr;
    return tile != nullptr && std::ranges::any_of(*tile, [&](const auto& thing) {
               const auto* c = std::get_if<Creature>(&thing);
               return c != nullptr && c->id == s.player_id;
           });
}

TEST(SmallWorld, TheNetworkThreadEntersWalksAndChangesFloors) {
    TestServer server(small_world_script(std::chrono::hours(1)));
    Ui ui(fast_config(), generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered && entered->world);
    EXPECT_EQ(entered->world->centre, pos(ts::SmallWorld::start));
    EXPECT_TRUE(player_on(*entered, pos(ts::SmallWorld::start)));
    EXPECT_EQ(entered->stats->level, 8);
    EXPECT_EQ(entered->world_light, (kemu::game::WorldLight{250, 215}));
    EXPECT_EQ(entered->world->tile({96, 96, 7}), nullptr) << "the house's north wall is out of view";
    const auto* npc_tile = entered->world->tile({96, 99, 7});
    ASSERT_NE(npc_tile, nullptr);
    EXPECT_EQ(std::get<Creature>(npc_tile->back()).name, ts::SmallWorld::npc_name);

    struct Step {
        std::uint8_t direction;
        Position expected;
        bool refused = false;
    };
    // North out of the start, against the house wall, then west and in through the door, out again
    // and east along the wall to the stairs, which lead down; in the cave east onto the ladder, up.
    const std::vector<Step> route{
        {0, {96, 102, 7}}, {0, {96, 102, 7}, true}, {3, {95, 102, 7}}, {0, {95, 101, 7}}, {0, {95, 100, 7}},
        {2, {95, 101, 7}}, {2, {95, 102, 7}}, {1, {96, 102, 7}}, {1, {97, 102, 7}}, {1, {98, 102, 7}},
        {1, {99, 102, 7}}, {1, {100, 102, 7}}, {1, {101, 102, 7}}, {1, {102, 102, 7}}, {4, {103, 101, 7}},
        {4, {104, 100, 8}},  // onto the stairs: down to the square below
        {1, {105, 100, 8}}, {1, {106, 101, 7}},  // onto the ladder: up to the square south of it
    };
    for (const Step& step : route) {
        SCOPED_TRACE(kemu::game::world::to_string(step.expected));
        ui.net.send(cmd::Walk{step.direction});
        const auto snapshot = ui.expect<ev::World>().snapshot;
        ASSERT_TRUE(snapshot && snapshot->world);
        EXPECT_EQ(snapshot->world->centre, step.expected);
        EXPECT_TRUE(player_on(*snapshot, step.expected));
        EXPECT_EQ(snapshot->walk_cancelled.has_value(), step.refused);
        // The refusal's text message comes in the same frame, after the cancel.
        const std::vector<kemu::game::TextMessage> refusal{{0x14, "Sorry, not possible."}};
        EXPECT_EQ(snapshot->text_messages, step.refused ? refusal : std::vector<kemu::game::TextMessage>{});
        if (step.expected == Position{96, 102, 7} && !step.refused) {
            EXPECT_NE(snapshot->world->tile({96, 96, 7}), nullptr) << "the row scrolled into view";
        }
        if (step.expected.z == 8) {
            EXPECT_NE(snapshot->world->tile({104, 95, 8}), nullptr) << "the cave is known";
            EXPECT_NE(snapshot->world->tile({104, 100, 7}), nullptr) << "the floor above stays known";
            EXPECT_EQ(snapshot->world->tile({104, 100, 5}), nullptr) << "floors out of range are dropped";
        }
    }
}

// A walk of which one step never reached the client: the small world's frames for the route north, west, north,
// north, north, replayed without the west one, as a client that lost it received them (sent once the client has
// asked for the route). The move after the gap names no creature where the map has the player.
ts::Script lost_step_script() {
    auto script = one_account();
    ts::SmallWorld world(script.player_id, "Aldric");
    script.live.enter_messages = world.enter();
    std::vector<Bytes> route;
    for (const std::uint8_t key : {0x65, 0x68, 0x65, 0x65, 0x65}) route.push_back(world.answer({key}).front());
    EXPECT_EQ(world.player_position().x, 95);
    ts::Answer replay{ts::AwaitClient{0x64, 1}};
    for (const std::size_t step : {0u, 2u, 3u, 4u}) replay.push_back(ts::SendMessage{route[step]});
    script.live.sessions = {replay, {}};  // the session entered again stays quiet
    return script;
}

// Instead of staying a square off for the rest of the session, the client enters the world again at once and is
// shown the map the server has.
TEST(SmallWorld, AMoveNamingNoCreatureWhereTheMapHasItEntersTheWorldAgainForAMapThatMatches) {
    const auto script = lost_step_script();
    TestServer server(script);
    auto config = fast_config();
    config.reconnect_delay = 1h;  // the way back must not wait for a lost connection's pause
    Ui ui(config, generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered && entered->world);

    ui.net.send(cmd::AutoWalk{{3, 5, 3, 3, 3}});
    auto snapshot = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(snapshot && snapshot->world);
    EXPECT_EQ(snapshot->world->centre, (Position{96, 102, 7}));
    ui.expect<ev::World>();  // the move from (95, 102), where the map has no one
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
    EXPECT_EQ(ui.expect<ev::EnteredWorld>().player_id, script.player_id);
    snapshot = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(snapshot && snapshot->world);
    EXPECT_EQ(snapshot->world->centre, pos(ts::SmallWorld::start));
    EXPECT_TRUE(player_on(*snapshot, pos(ts::SmallWorld::start)));
    EXPECT_EQ(server.attempts().size(), 4u) << "logged in and entered twice";
}

// A session entered without a login has no way back: it ends as a lost one rather than play on with a wrong map.
TEST(SmallWorld, AMapThatLostStepEndsASessionThatCannotBeEnteredAgain) {
    TestServer server(lost_step_script());
    Ui ui(fast_config(), generated_things());
    ui.enter(server);
    ui.expect<ev::EnteredWorld>();
    ui.expect<ev::World>();
    ui.net.send(cmd::AutoWalk{{3, 5, 3, 3, 3}});
    ui.expect<ev::World>();
    ui.expect<ev::World>();
    EXPECT_EQ(ui.expect<ev::SessionEnded>().text, connection_lost_text);
    EXPECT_EQ(server.attempts().size(), 1u);
}

std::vector<kemu::game::ambient::Talk> speech_in(const kemu::game::GameState& s) {
    std::vector<kemu::game::ambient::Talk> out;
    for (const auto& e : s.ambient_events)
        if (const auto* talk = std::get_if<kemu::game::ambient::Talk>(&e)) out.push_back(*talk);
    return out;
}

TEST(SmallWorld, TheNetworkThreadOpensTheChestAndGreetsTheNpc) {
    TestServer server(small_world_script(std::chrono::hours(1)));
    Ui ui(fast_config(), generated_things());
    enter(ui, server);
    const auto walk = [&](std::uint8_t direction, Position expected) {
        ui.net.send(cmd::Walk{direction});
        const auto snapshot = ui.expect<ev::World>().snapshot;
        ASSERT_TRUE(snapshot && snapshot->world);
        ASSERT_EQ(snapshot->world->centre, expected);
    };
    // In through the door to the square diagonal to the chest, beside the NPC.
    walk(0, {96, 102, 7});
    walk(3, {95, 102, 7});
    walk(0, {95, 101, 7});
    walk(0, {95, 100, 7});
    const Position chest = pos(ts::SmallWorld::chest);
    const cmd::UseItem open_chest{chest, ids::wooden_chest, 1, 0};  // on the wooden floor, as container 0

    // Two squares away the server refuses with a text message and nothing opens.
    ui.net.send(open_chest);
    auto snapshot = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text_messages, (std::vector<kemu::game::TextMessage>{{0x14, "You are too far away."}}));
    EXPECT_TRUE(snapshot->windows->containers.empty());

    walk(0, {95, 99, 7});
    ui.net.send(open_chest);
    snapshot = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(snapshot);
    kemu::game::ContainerState opened;
    opened.id = 0;
    opened.item_id = ids::wooden_chest;
    opened.name = "wooden chest";
    opened.capacity = 8;
    opened.items = {{ids::gold_coin, 37}, {ids::short_sword, 0}, {ids::apple, 3}, {ids::vial, 1}, {ids::backpack, 0}};
    opened.total = 5;
    EXPECT_EQ(snapshot->windows->containers, std::vector{opened});

    // The NPC answers a greeting; both lines are shown on the map and in the console, and the open
    // chest stays open.
    ui.net.send(cmd::Say{"hi"});
    snapshot = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(snapshot);
    const std::string answer = "Hello, Aldric! Mind the stairs.";
    EXPECT_EQ(speech_in(*snapshot), (std::vector<kemu::game::ambient::Talk>{
                                        {"Aldric", "hi", {95, 99, 7}, 1},
                                        {ts::SmallWorld::npc_name, answer, {96, 99, 7}, 1},
                                    }));
    EXPECT_EQ(snapshot->talk_lines, (std::vector<kemu::game::TalkLine>{
                                        {"Aldric", "hi", std::nullopt, 1, 1},
                                        {ts::SmallWorld::npc_name, answer, std::nullopt, 1, 1},
                                    }));
    EXPECT_EQ(snapshot->text_messages, (std::vector<kemu::game::TextMessage>{{18, "A rat is emerging!"}}));
    EXPECT_EQ(snapshot->windows->containers, std::vector{opened});

    ui.net.send(cmd::CloseContainer{0});
    snapshot = ui.expect<ev::World>().snapshot;
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(snapshot->windows->containers.empty());
    EXPECT_EQ(snapshot->windows->container_closes.at(0), 1u);
}

TEST(SmallWorld, EffectsAnimatedTextsAndMissilesComeNowAndThen) {
    TestServer server(small_world_script(std::chrono::milliseconds(20)));
    Ui ui(fast_config(), generated_things());
    enter(ui, server);
    bool effect = false, text = false, missile = false;
    for (int i = 0; i < 30 && !(effect && text && missile); ++i) {
        const auto world = ui.expect<ev::World>();
        ASSERT_TRUE(world.snapshot);
        for (const auto& e : world.snapshot->ambient_events) {
            effect |= std::holds_alternative<kemu::game::ambient::Effect>(e);
            text |= std::holds_alternative<kemu::game::ambient::AnimatedText>(e);
            missile |= std::holds_alternative<kemu::game::ambient::Missile>(e);
        }
    }
    EXPECT_TRUE(effect && text && missile);
}

// A busy session both ways (the world ticking every millisecond, pings every few and each echoed) loses no
// command and no frame: every line said reaches the server once and in order, and its echo reaches the UI.
// Lines go out in bursts and singly, so that commands, frames and timers keep arriving together.
TEST(SmallWorld, EveryLineSaidOnABusySessionReachesTheServerAndComesBack) {
    auto script = small_world_script(std::chrono::milliseconds(1));
    script.live.echo_pings = true;
    TestServer server(std::move(script));
    auto config = fast_config();
    config.ping_interval = std::chrono::milliseconds(3);
    Ui ui(config, generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered && entered->world);

    constexpr int lines = 10000;
    std::mutex mutex;
    std::vector<bool> echoed(lines);
    std::atomic<bool> stop{false};
    std::thread drainer([&] {
        while (!stop) {
            auto event = ui.next(std::chrono::milliseconds(20));
            auto* world = event ? std::get_if<ev::World>(&*event) : nullptr;
            if (world == nullptr || !world->snapshot) continue;
            std::lock_guard lock(mutex);
            for (const auto& talk : speech_in(*world->snapshot)) {
                if (talk.text.starts_with("line ")) echoed[std::stoul(talk.text.substr(5))] = true;
            }
        }
    });
    std::mt19937 random(std::random_device{}());
    for (int i = 0; i < lines; ++i) {
        ui.net.send(cmd::Say{"line " + std::to_string(i)});
        if (random() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
    }
    std::vector<std::string> heard;
    eventually([&] {
        heard.clear();
        for (const auto& m : server.live_messages()) {
            if (m.size() > 4 && m[0] == 0x96 && m[1] == 1) heard.emplace_back(m.begin() + 4, m.end());
        }
        std::lock_guard lock(mutex);
        return heard.size() >= std::size_t{lines} && std::ranges::count(echoed, true) == lines;
    });
    stop = true;
    drainer.join();
    std::vector<std::string> said;
    for (int i = 0; i < lines; ++i) said.push_back("line " + std::to_string(i));
    EXPECT_EQ(heard, said);
    std::vector<int> never_echoed;
    std::lock_guard lock(mutex);
    for (int i = 0; i < lines; ++i) {
        if (!echoed[i]) never_echoed.push_back(i);
    }
    EXPECT_EQ(never_echoed, std::vector<int>{});
}

// A server that names floors past the last one: a full map centred on floor 255 or 200 and items put
// on floors 44 and 200. Nothing of it reaches the map, the rest of each frame is applied, and the
// minimap taken from the map saves and reads back as it was.
TEST(SmallWorld, MapMessagesPastTheLastFloorLeaveTheMapAndTheMinimapSound) {
    using vandel::testing::cat;
    using vandel::testing::hex;
    auto script = small_world_script(std::chrono::hours(1));
    script.live.sessions = {{
        ts::Pause{200ms},
        ts::SendMessage{cat({hex("64 ff64ff00ff 6a 6400c8002c 01 2c01"), ts::world_light_message(3, 7)})},
        ts::SendMessage{cat({hex("64 64006400c8 6a 64006400c8 00 6400"), ts::world_light_message(4, 8)})},
    }};
    TestServer server(script);
    Ui ui(fast_config(), generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered && entered->world);

    kemu::game::minimap::Minimap minimap;
    for (const kemu::game::WorldLight light : {kemu::game::WorldLight{3, 7}, kemu::game::WorldLight{4, 8}}) {
        const auto snapshot = ui.expect<ev::World>().snapshot;
        ASSERT_TRUE(snapshot && snapshot->world);
        EXPECT_EQ(snapshot->world_light, light) << "the rest of the frame is applied";
        EXPECT_TRUE(*snapshot->world == *entered->world) << "the map stays as it was";
        (void)kemu::game::minimap::absorb_map(minimap, *snapshot->world, *generated_things());
    }
    ASSERT_FALSE(minimap.tiles.empty());

    const auto path = std::filesystem::temp_directory_path() / ("vandel-minimap-" + std::to_string(::getpid()) + ".bin");
    ASSERT_TRUE(persist::save_minimap_to(minimap, path));
    EXPECT_EQ(persist::load_minimap_from(path).tiles, minimap.tiles);
    std::filesystem::remove(path);
}
}  // namespace
}  // namespace vandel::net
