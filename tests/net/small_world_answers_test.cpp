// The small world answers as a real one would, seen through the network thread: the server program echoes every
// ping (the round trip reaches the UI); a character's VIP list and free capacity outlast a restart of the server
// (an even purchase and sale of pieces weighing a fraction of an ounce leave the capacity as it was); the chest's
// window closes once the player walks away from it; the cave's fire burns and kills, and the world is silent for
// the dead until the character enters again; Marla asks which errand the player will run and replies to the
// answer; and a server set to a newer protocol refuses this client as too old, on both servers and from the
// program's command line. What the keep writes, it reads back as the same world.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "assetgen/ids.hpp"
#include "base/files.hpp"
#include "small_world_support.hpp"
#include "testserver/small_world.hpp"
#include "testserver/world_keep.hpp"

namespace vandel::net {
namespace {

using namespace test_support;
namespace ts = kemu::testserver;
namespace ids = kemu::assetgen::ids;
using kemu::game::GameState;
using kemu::game::world::Position;

// A directory of its own for a test's world file, gone with the test.
struct WorldDir {
    explicit WorldDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~WorldDir() { std::filesystem::remove_all(path); }
    std::filesystem::path file() const { return path / "world.json"; }
    std::filesystem::path path;
};

// One run of the server on `file` (or a world for the run alone), its world ticking too rarely to get in the way.
ts::Script world_script(std::optional<std::filesystem::path> file = std::nullopt) {
    auto script = one_account();
    script.live.world = ts::SmallWorld::sessions(std::move(file));
    script.live.world_tick = std::chrono::hours(1);
    return script;
}

// The next world update after a command.
std::unique_ptr<GameState> answer_to(Ui& ui, NetCommand command) {
    ui.net.send(std::move(command));
    return ui.expect<ev::World>().snapshot;
}

// Irvela and Hollis added, Hollis removed again: the next run of the server, on the same file, lists Irvela.
TEST(SmallWorldAnswers, TheVipListOutlastsARestartOfTheServer) {
    const WorldDir dir("vandel-keep-vips");
    {
        TestServer server(world_script(dir.file()));
        Ui ui(fast_config(), generated_things());
        const auto entered = enter(ui, server);
        ASSERT_TRUE(entered);
        EXPECT_TRUE(entered->social->vip.empty());
        for (const char* name : {"Irvela", "hollis"}) ASSERT_TRUE(answer_to(ui, cmd::AddVip{name}));
        ui.net.send(cmd::RemoveVip{ts::SmallWorld::hollis_id});
        ui.expect<ev::World>();  // the removal is the client's own change
        ASSERT_TRUE(eventually([&] {
            const auto sent = server.live_messages();
            return std::ranges::any_of(sent, [](const Bytes& m) { return !m.empty() && m[0] == 0xDD; });
        }));
    }
    TestServer server(world_script(dir.file()));
    Ui ui(fast_config(), generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->social->vip, (std::vector<kemu::game::VipEntry>{{"Irvela", ts::SmallWorld::trader_id, 1}}));
}

// Marla's apples weigh 1.50 oz each: the free capacity the stats tell after each trade, then after a restart.
TEST(SmallWorldAnswers, AnEvenPurchaseAndSaleLeaveTheCapacityAsItWasAlsoAfterARestart) {
    const WorldDir dir("vandel-keep-capacity");
    {
        TestServer server(world_script(dir.file()));
        Ui ui(fast_config(), generated_things());
        const auto entered = enter(ui, server);
        ASSERT_TRUE(entered && entered->stats);
        EXPECT_EQ(entered->stats->capacity, 470);
        ASSERT_TRUE(answer_to(ui, cmd::Say{"trade"}));
        struct Trade {
            bool buy;
            std::uint8_t apples;
            std::uint16_t capacity;
        };
        const Trade trades[] = {{true, 15, 447}, {false, 15, 470}, {true, 1, 468}, {true, 2, 465}, {false, 3, 470}};
        for (const Trade& t : trades) {
            SCOPED_TRACE((t.buy ? "buy " : "sell ") + std::to_string(t.apples));
            const auto after = t.buy ? answer_to(ui, cmd::BuyItem{ids::apple, 0, t.apples, 0, 0})
                                     : answer_to(ui, cmd::SellItem{ids::apple, 0, t.apples, 0});
            ASSERT_TRUE(after && after->stats);
            EXPECT_EQ(after->stats->capacity, t.capacity);
        }
        ASSERT_TRUE(answer_to(ui, cmd::BuyItem{ids::apple, 0, 1, 0, 0}));  // 468.50 oz kept
    }
    TestServer server(world_script(dir.file()));
    Ui ui(fast_config(), generated_things());
    ASSERT_TRUE(enter(ui, server));
    ASSERT_TRUE(answer_to(ui, cmd::Say{"trade"}));
    const auto sold = answer_to(ui, cmd::SellItem{ids::apple, 0, 1, 0});
    ASSERT_TRUE(sold && sold->stats);
    EXPECT_EQ(sold->stats->capacity, 470);
}

// From the square beside the chest with the chest and the worn backpack open: a step away closes the chest's
// window and leaves the backpack's.
TEST(SmallWorldAnswers, TheChestsWindowClosesOnceThePlayerWalksAwayFromIt) {
    TestServer server(world_script());
    Ui ui(fast_config(), generated_things());
    ASSERT_TRUE(enter(ui, server));
    for (const std::uint8_t north_west_north_north_north : {0, 3, 0, 0, 0}) {
        ASSERT_TRUE(answer_to(ui, cmd::Walk{north_west_north_north_north}));
    }
    ASSERT_TRUE(answer_to(ui, cmd::UseItem{pos(ts::SmallWorld::chest), ids::wooden_chest, 1, 0}));
    const auto both = answer_to(ui, cmd::UseItem{{0xFFFF, 3, 0}, ids::backpack, 0, 1});
    ASSERT_TRUE(both);
    ASSERT_EQ(both->windows->containers.size(), 2u);
    struct Step {
        std::uint8_t direction;
        Position to;
        std::vector<std::uint8_t> open;
    };
    const Step steps[] = {
        {2, {95, 100, 7}, {1}},  // two squares from the chest
        {0, {95, 99, 7}, {1}},   // beside it again: what closed stays closed
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(kemu::game::world::to_string(step.to));
        const auto after = answer_to(ui, cmd::Walk{step.direction});
        ASSERT_TRUE(after && after->world);
        EXPECT_EQ(after->world->centre, step.to);
        std::vector<std::uint8_t> open;
        for (const auto& c : after->windows->containers) open.push_back(c.id);
        EXPECT_EQ(open, step.open);
    }
}

// Down the stairs and west into the fire: 140 hit points, 60 after the first burning square, none after the
// second, and the death notice with the full penalty. Dead, the player's steps go unanswered; entering again,
// the character stands at the start with its hit points back.
TEST(SmallWorldAnswers, TheCavesFireBurnsAndKillsAndTheDeadAreAnsweredNoMore) {
    TestServer server(world_script());
    Ui ui(fast_config(), generated_things());
    const auto entered = enter(ui, server);
    ASSERT_TRUE(entered && entered->stats);
    ASSERT_EQ(entered->stats->hp, 140);
    // North, east along the house to the stairs, down.
    for (const std::uint8_t d : {0, 1, 1, 1, 1, 1, 1, 4, 4}) ASSERT_TRUE(answer_to(ui, cmd::Walk{d}));
    struct Step {
        Position to;
        std::uint16_t hp;
        std::optional<kemu::game::Death> death;
    };
    const Step steps[] = {
        {{103, 100, 8}, 140, std::nullopt},
        {{102, 100, 8}, 60, std::nullopt},
        {{101, 100, 8}, 0, kemu::game::Death{0, 100}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(kemu::game::world::to_string(step.to));
        const auto after = answer_to(ui, cmd::Walk{3});
        ASSERT_TRUE(after && after->world && after->stats);
        EXPECT_EQ(after->world->centre, step.to);
        EXPECT_EQ(after->stats->hp, step.hp);
        EXPECT_EQ(after->death, step.death);
        EXPECT_EQ(ts::SmallWorld::burning({static_cast<std::uint16_t>(step.to.x), static_cast<std::uint16_t>(step.to.y),
                                           static_cast<std::uint8_t>(step.to.z)}),
                  step.hp < 140);
    }
    const std::size_t heard = server.live_messages().size();
    ui.net.send(cmd::Walk{1});
    ui.net.send(cmd::Say{"hi"});
    ASSERT_TRUE(eventually([&] { return server.live_messages().size() >= heard + 2; }));
    EXPECT_FALSE(ui.next(std::chrono::milliseconds(300))) << "the dead were answered";

    Ui again(fast_config(), generated_things());
    const auto back = enter(again, server);
    ASSERT_TRUE(back && back->world && back->stats);
    EXPECT_EQ(back->world->centre, pos(ts::SmallWorld::start));
    EXPECT_EQ(back->stats->hp, 140);
    EXPECT_FALSE(back->death);
}

// Said near Marla, the errand word opens her question; each answer gets her reply, an answer to no question none.
TEST(SmallWorldAnswers, MarlaAsksWhichErrandThePlayerWillRunAndRepliesToTheAnswer) {
    TestServer server(world_script());
    Ui ui(fast_config(), generated_things());
    ASSERT_TRUE(enter(ui, server));
    const kemu::game::ModalDialog question{"Marla's Errands",
                                           "Which errand will you run for me?",
                                           {{1, "Accept"}, {2, "Not now"}},
                                           {{1, "Clear the rat cellar"}, {2, "Fetch water from the pond"},
                                            {3, "Carry a letter to Irvela"}},
                                           ts::SmallWorld::errand_dialog,
                                           1,
                                           2};
    struct Answer {
        std::uint8_t button, choice;
        std::string reply;
    };
    const Answer answers[] = {
        {1, 3, "Thank you! She stands in the meadow."},
        {1, 255, "You did not say which errand, dear."},
        {2, 1, "Another time, then."},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.reply);
        const auto asked = answer_to(ui, cmd::Say{ts::SmallWorld::errand_word});
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->modal_dialog, std::vector{question});
        const auto replied = answer_to(ui, cmd::AnswerModalDialog{ts::SmallWorld::errand_dialog, a.button, a.choice});
        ASSERT_TRUE(replied);
        EXPECT_EQ(replied->talk_lines, (std::vector<kemu::game::TalkLine>{{ts::SmallWorld::npc_name, a.reply, std::nullopt, 1, 1}}));
    }
    // An answer once the question was answered, and one to another dialog while it is asked: neither gets a word.
    const auto unanswered = [&](std::uint32_t dialog) {
        const auto answers = [&] {
            return std::ranges::count_if(server.live_messages(), [](const Bytes& m) { return !m.empty() && m[0] == 0xF9; });
        };
        const auto before = answers();
        ui.net.send(cmd::AnswerModalDialog{dialog, 1, 1});
        EXPECT_TRUE(eventually([&] { return answers() > before; }));
        return !ui.next(std::chrono::milliseconds(300)).has_value();
    };
    EXPECT_TRUE(unanswered(ts::SmallWorld::errand_dialog)) << "answered twice";
    ASSERT_TRUE(answer_to(ui, cmd::Say{ts::SmallWorld::errand_word}));
    EXPECT_TRUE(unanswered(ts::SmallWorld::errand_dialog + 1)) << "another dialog's answer was replied to";
}

// A server that requires protocol 8.00 refuses this client (7.92) on the login server and on the game server.
TEST(SmallWorldAnswers, AServerOfANewerProtocolRefusesThisClientAsTooOld) {
    auto script = world_script();
    script.required_protocol = 800;
    TestServer server(std::move(script));
    const std::string too_old = "Your client is too old. Please update to version 8.00.";
    EXPECT_EQ(ts::too_old_text(800), too_old);
    EXPECT_EQ(ts::too_old_text(1099), "Your client is too old. Please update to version 10.99.");
    EXPECT_EQ(ts::too_old_text(805), "Your client is too old. Please update to version 8.05.");
    Ui ui(fast_config(), generated_things());
    ui.login(server);
    EXPECT_EQ(ui.expect<ev::LoginFailed>().text, "login rejected: " + too_old);
    ui.enter(server);
    EXPECT_EQ(ui.expect<ev::LoginFailed>().text, "game login rejected: " + too_old);

    // A protocol this client meets or passes lets it in.
    auto met = world_script();
    met.required_protocol = 792;
    TestServer meeting(std::move(met));
    Ui in(fast_config(), generated_things());
    EXPECT_TRUE(enter(in, meeting));
}

// The server program echoes every ping: the round trips reach the UI, one a ping.
TEST(SmallWorldAnswers, TheServerProgramEchoesEveryPing) {
    const WorldDir dir("vandel-program-pings");
    const ServerProgram program(dir.path, {"0"});
    ASSERT_NE(program.port(), 0);
    auto config = fast_config();
    config.ping_interval = std::chrono::milliseconds(50);
    Ui ui(config, generated_things());
    ASSERT_TRUE(program.enter(ui));
    // The world goes on sending its updates whether the echoes come or not: the wait for them has an end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int pings = 0;
    while (pings < 3) {
        const auto event = ui.next();
        ASSERT_TRUE(event && std::chrono::steady_clock::now() < deadline)
            << "the echo of ping " << pings + 1 << " never came";
        if (const auto* ping = std::get_if<ev::Ping>(&*event)) {
            EXPECT_LT(ping->ms, 5000);
            ++pings;
        }
    }
}

// The server program, started with --require-protocol, refuses this client as too old; a flag it does not know, or
// a protocol that is no number, ends it with its usage.
TEST(SmallWorldAnswers, TheServerProgramTakesTheRequiredProtocolFromItsCommandLine) {
    const WorldDir dir("vandel-program-protocol");
    for (const char* wrong : {"--require-protocol=", "--require-protocol=8.00", "--require-protocol=70000", "--protocol=800"}) {
        SCOPED_TRACE(wrong);
        EXPECT_EQ(ServerProgram::status_when_run(dir.path, {wrong, "0"}), 2);
    }
    const ServerProgram program(dir.path, {"--require-protocol=800", "0"});
    ASSERT_NE(program.port(), 0);
    Ui ui(fast_config(), generated_things());
    ui.net.send(cmd::Login{1, {"127.0.0.1", program.port()}, kemu::base::Secret("qorv")});
    EXPECT_EQ(ui.expect<ev::LoginFailed>().text, "login rejected: Your client is too old. Please update to version 8.00.");
}

// Each file the keep reads whole is written back as itself once read again: nothing it accepts is written in a form
// its next start refuses. Containers lie at most 100 deep, written with their lists or without; worlds kept before
// the capacity's hundredths and the VIP list read as whole ounces and no VIPs.
TEST(SmallWorldKeep, WhatTheKeepReadsItWritesBackAsTheSameWorld) {
    const WorldDir dir("vandel-keep-agree");
    const auto file = dir.file();
    // A backpack holding a bag holding a bag ..., `depth` containers in all, the innermost written as `innermost`
    // wants it (with its list, "[]", or without it).
    const auto nested = [](int depth, bool innermost_listed) {
        std::string text;
        for (int i = 0; i < depth; ++i) {
            text += "[" + std::to_string(i == 0 ? ids::backpack : ids::bag) + ",0";
            if (i + 1 < depth || innermost_listed) text += ",[";
        }
        for (int i = 0; i < depth; ++i) text += (i == 0 && !innermost_listed) ? "]" : "]]";
        return text;
    };
    const auto world = [](const std::string& worn, const std::string& more) {
        return R"({"characters":{"Aldric":{"belongings":{"worn":[[3,)" + worn +
               R"(]],"inbox":[],"squares":[],"shop_goods":[],"depot":[])" + more +
               R"(}}},"market":{"offers":[],"history":{},"next_counter":1}})";
    };
    struct Case {
        const char* name;
        std::string text;
        bool reads;
        std::uint32_t free_capacity = 0;
        std::vector<std::uint32_t> vips = {};
    };
    const Case cases[] = {
        {"bags 100 deep", world(nested(100, true), R"(,"capacity":0)"), true},
        {"bags 100 deep, the innermost without its list", world(nested(100, false), R"(,"capacity":0)"), true},
        {"a bag 101 deep without its list", world(nested(101, false), R"(,"capacity":0)"), false},
        {"a bag 101 deep with its list", world(nested(101, true), R"(,"capacity":0)"), false},
        {"whole ounces, no VIP list", world(nested(1, true), R"(,"capacity":470)"), true, 47000},
        {"hundredths and VIPs", world(nested(1, true), R"(,"free_capacity":46850,"vips":[268435463])"), true, 46850,
         {ts::SmallWorld::trader_id}},
        {"a VIP that is no id", world(nested(1, true), R"(,"free_capacity":0,"vips":["Irvela"])"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path / "world.json.bad");
        std::ofstream(file) << c.text;
        ::testing::internal::CaptureStderr();
        std::string first;
        {
            ts::WorldKeep keep(file);
            EXPECT_EQ(keep.belongings.count("Aldric"), c.reads ? 1u : 0u);
            if (!c.reads) {
                (void)::testing::internal::GetCapturedStderr();
                EXPECT_TRUE(std::filesystem::exists(dir.path / "world.json.bad"));
                continue;
            }
            EXPECT_EQ(keep.belongings.at("Aldric").free_capacity, c.free_capacity);
            EXPECT_EQ(keep.belongings.at("Aldric").vips, c.vips);
            const std::scoped_lock lock(keep.mutex);
            keep.save();
            first = kemu::base::read_regular_file(file).value().value_or("");
        }
        ts::WorldKeep again(file);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the keep's own file was refused";
        EXPECT_FALSE(std::filesystem::exists(dir.path / "world.json.bad"));
        ASSERT_EQ(again.belongings.count("Aldric"), 1u);
        const std::scoped_lock lock(again.mutex);
        again.save();
        EXPECT_EQ(kemu::base::read_regular_file(file).value().value_or(""), first);
    }
}

}  // namespace
}  // namespace vandel::net
