// A live session against the scripted server: the enter burst, live frames and their world updates,
// losing the connection and coming back, and the ends after which nothing comes back.

#include <gtest/gtest.h>

#include "live_client.hpp"

namespace vandel::net {
namespace {

using namespace test_support;
namespace ts = kemu::testserver;

kemu::game::WorldLight light(std::uint8_t level, std::uint8_t colour) { return {level, colour}; }

std::optional<kemu::game::WorldLight> world_light(Ui& ui) {
    const auto world = ui.expect<ev::World>();
    if (!world.snapshot) return std::nullopt;
    return world.snapshot->world_light;
}

NetConfig reconnecting_config() {
    NetConfig config = fast_config();
    config.reconnect_delay = 20ms;
    return config;
}

// The live part of a session starts after the enter burst has given up waiting for more.
constexpr auto after_burst = 200ms;

TEST(LiveSession, FramesBecomeUpdatesALossMidFrameIsSurvivedAndALogoutEndsItForGood) {
    auto script = one_account();
    script.live.sessions = {
        {ts::Pause{after_burst}, ts::SendMessage{ts::world_light_message(3, 7)},
         // A failing message in the middle: the first light stays, the one after it is dropped.
         ts::SendMessage{{0x82, 5, 5, 0xFE, 0x82, 6, 6}},
         ts::SendMessage{ts::world_light_message(8, 8)},
         // The header of a frame whose body never comes, then the connection goes.
         ts::SendRaw{{0x20, 0x00, 0xAA, 0xBB}}, ts::Pause{50ms}, ts::Close{}},
        // Pings only: answered, no update. The pongs go out before the next frame is applied, so the server
        // has read them before the logout that follows the update.
        {ts::Pause{after_burst}, ts::SendMessage{{0x1D, 0x1E}}, ts::SendMessage{ts::world_light_message(9, 1)}},
    };
    TestServer server(script);
    Ui ui(reconnecting_config());
    ui.play(server);
    EXPECT_EQ(world_light(ui), light(3, 7));
    EXPECT_EQ(world_light(ui), light(5, 5));
    EXPECT_EQ(world_light(ui), light(8, 8));
    EXPECT_EQ(ui.expect<ev::Error>().error, kemu::protocol::ProtocolError::connection_closed());
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
    EXPECT_EQ(ui.expect<ev::EnteredWorld>().player_id, script.player_id);
    const auto fresh = ui.expect<ev::World>();
    ASSERT_TRUE(fresh.snapshot);
    EXPECT_FALSE(fresh.snapshot->world_light);  // a new game state, not the lost one
    EXPECT_EQ(world_light(ui), light(9, 1));

    const auto attempts = server.attempts();
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_FALSE(attempts[2].game);
    EXPECT_EQ(attempts[2].account, 4711u);
    EXPECT_EQ(attempts[3].name, "Aldric");
    EXPECT_EQ(attempts[3].password, "qorv");

    ui.net.send(cmd::Logout{});
    ui.expect<ev::Error>();  // the server closes at once
    const auto sent = server.live_messages();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Bytes{0x1E}), 2);  // one pong per server ping
    EXPECT_FALSE(ui.next(300ms).has_value());
    EXPECT_EQ(server.attempts().size(), 4u);
}

TEST(LiveSession, AnEchoOfAPingThatANewerOneReplacedIsIgnored) {
    auto script = one_account();
    // Ping 1 goes as the session starts; its echo comes once the server has read a newer one, whatever
    // the machine's load.
    script.live.sessions = {{ts::AwaitClient{0x40, 2}, ts::SendMessage{{0x40, 1, 0, 0, 0, 0x82, 2, 2}}}};
    TestServer server(script);
    NetConfig config = fast_config();
    config.ping_interval = 30ms;
    Ui ui(config);
    ui.play(server);
    EXPECT_EQ(world_light(ui), light(2, 2));  // no Ping event before the update
    ASSERT_GE(server.live_messages().size(), 2u);
}

TEST(LiveSession, EndsThatRuleOutAReconnect) {
    struct Case {
        const char* name;
        ts::Answer first_session;
        bool auto_reconnect;
        std::function<void(Ui&)> expect;
    };
    const Case cases[] = {
        {"the switch off: the loss ends the session",
         {ts::Pause{after_burst}, ts::Close{}},
         false,
         [](Ui& ui) {
             ui.expect<ev::Error>();
             EXPECT_EQ(ui.expect<ev::SessionEnded>().text, connection_lost_text);
         }},
        {"a death, then the loss",
         {ts::Pause{after_burst}, ts::SendMessage{ts::death_message()}, ts::Pause{50ms}, ts::Close{}},
         true,
         [](Ui& ui) {
             const auto world = ui.expect<ev::World>();
             ASSERT_TRUE(world.snapshot);
             EXPECT_TRUE(world.snapshot->death);
             ui.expect<ev::Error>();
         }},
        {"the server's end text: the update first, then the end",
         {ts::Pause{after_burst},
          ts::SendMessage{[] {
              Bytes m = ts::world_light_message(4, 4);
              const Bytes end = ts::session_end_message("Server is going down for maintenance.");
              m.insert(m.end(), end.begin(), end.end());
              m.insert(m.end(), {0x82, 6, 6});  // after the end: never applied
              return m;
          }()},
          ts::Pause{50ms}, ts::Close{}},
         true,
         [](Ui& ui) {
             EXPECT_EQ(world_light(ui), light(4, 4));
             EXPECT_EQ(ui.expect<ev::SessionEnded>().text, "Server is going down for maintenance.");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = one_account();
        script.live.sessions = {c.first_session};
        TestServer server(script);
        Ui ui(reconnecting_config());
        ui.net.send(cmd::SetAutoReconnect{c.auto_reconnect});
        ui.play(server);
        c.expect(ui);
        EXPECT_FALSE(ui.next(200ms).has_value());
        EXPECT_EQ(server.attempts().size(), 2u);
    }
}

TEST(LiveSession, ALogoutAnsweredByACloseAfterTheGraceIsALoss) {
    auto script = one_account();
    script.live.accept_logout = false;
    script.live.refusal_delay = 1h;
    script.live.sessions = {{ts::Pause{after_burst + 300ms}, ts::Close{}}, {}};
    TestServer server(script);
    NetConfig config = reconnecting_config();
    config.logout_grace = 50ms;
    Ui ui(config);
    ui.play(server);
    ui.net.send(cmd::Logout{});
    ui.expect<ev::Error>();
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
    ui.expect<ev::EnteredWorld>();
}

TEST(LiveSession, ReconnectAttemptsRetryWhatMayPassAndGiveUpOnTheRest) {
    const ts::Answer lost{ts::Pause{after_burst}, ts::Close{}};
    const ts::Answer busy{ts::SendMessage{ts::refusal_message(0x0A, "Too many players online. Please try again later.")}};
    const ts::Answer banned{ts::SendMessage{ts::refusal_message(0x0A, "Your account has been banned.")}};
    ts::CharacterEntry brenna;
    brenna.name = "Brenna";
    const ts::Answer no_aldric{ts::SendMessage{ts::character_list_message({brenna}, 0, 0, false)}};
    struct Case {
        const char* name;
        std::vector<ts::Answer> later_logins;  // after the first, which lists Aldric
        bool switch_off_after_first_retry;
        std::optional<std::string> gives_up_with;  // none: the character comes back
    };
    const Case cases[] = {
        {"a busy login server is tried again", {busy, busy}, false, std::nullopt},
        {"a refusal without a retry hint ends it", {banned}, false, "login rejected: Your account has been banned."},
        {"a character missing is looked for again", {no_aldric}, false, std::nullopt},
        {"with the switch off a missing character ends it", {no_aldric}, true,
         "Aldric is no longer on any world this login server advertises"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = one_account();
        script.live.sessions = {lost, {}};
        script.login_answers = {ts::Answer{}};
        script.login_answers.insert(script.login_answers.end(), c.later_logins.begin(), c.later_logins.end());
        TestServer server(script);
        NetConfig config = reconnecting_config();
        if (c.switch_off_after_first_retry) config.reconnect_delay = 300ms;
        Ui ui(config);
        ui.play(server);
        ui.expect<ev::Error>();
        EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
        if (c.switch_off_after_first_retry) ui.net.send(cmd::SetAutoReconnect{false});
        if (c.gives_up_with) {
            EXPECT_EQ(ui.expect<ev::ReconnectFailed>().text, *c.gives_up_with);
            EXPECT_FALSE(ui.next(200ms).has_value());
            continue;
        }
        // One more attempt per failed one, then the default answer lets the character back in.
        for (std::uint32_t n = 2; n <= c.later_logins.size() + 1; ++n)
            EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, n);
        ui.expect<ev::EnteredWorld>();
        ui.expect<ev::World>();
    }
}

TEST(LiveSession, AReconnectsEntryThatFailsItsBurstIsRetried) {
    auto script = one_account();
    script.live.sessions = {{ts::Pause{500ms}, ts::Close{}}, {ts::SendMessage{{0xFE}}}, {}};
    TestServer server(script);
    NetConfig config = reconnecting_config();
    config.burst_frame_wait = 300ms;  // the broken message surely lands in the burst
    Ui ui(config);
    ui.play(server);
    ui.expect<ev::Error>();
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
    ui.expect<ev::EnteredWorld>();
    EXPECT_EQ(ui.expect<ev::ParseError>().text, "unhandled opcode 0xfe at offset 0");
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 2u);
    ui.expect<ev::EnteredWorld>();
    ui.expect<ev::World>();
}

TEST(LiveSession, ASessionEnteredWithoutALoginHasNothingToReconnectTo) {
    auto script = one_account();
    script.live.sessions = {{ts::Pause{after_burst}, ts::Close{}}};
    TestServer server(script);
    Ui ui(reconnecting_config());
    ui.enter(server);
    ui.expect<ev::EnteredWorld>();
    ui.expect<ev::World>();
    ui.expect<ev::Error>();
    EXPECT_FALSE(ui.next(200ms).has_value());
    EXPECT_EQ(server.attempts().size(), 1u);
}

TEST(LiveSession, ForgettingTheTargetDropsAPendingAttempt) {
    auto script = one_account();
    script.live.sessions = {{ts::Pause{after_burst}, ts::Close{}}};
    TestServer server(script);
    NetConfig config = fast_config();
    config.reconnect_delay = 200ms;
    Ui ui(config);
    ui.play(server);
    ui.expect<ev::Error>();
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
    ui.net.send(cmd::ForgetReconnect{});
    EXPECT_FALSE(ui.next(500ms).has_value());
    EXPECT_EQ(server.attempts().size(), 2u);
}

TEST(EnterBurst, AppliesMessagesSplitOverFramesAndFailsOnOneItCannotApply) {
    struct Case {
        const char* name;
        std::vector<Bytes> burst;
        std::optional<kemu::game::WorldLight> light;  // none: the burst fails
    };
    const Case cases[] = {
        {"a message split over two frames is applied once", {{0x82, 3}, {7}}, light(3, 7)},
        {"an unknown opcode before any map", {{0x82, 3, 7}, {0xFE}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = one_account();
        script.live.enter_messages = c.burst;
        TestServer server(script);
        Ui ui;
        ui.login(server);
        ui.expect<ev::CharacterList>();
        ui.enter(server);
        ui.expect<ev::EnteredWorld>();
        if (c.light) {
            EXPECT_EQ(world_light(ui), c.light);
            continue;
        }
        EXPECT_EQ(ui.expect<ev::ParseError>().text, "unhandled opcode 0xfe at offset 3");
        EXPECT_EQ(ui.expect<ev::SessionEnded>().text, connection_lost_text);
        EXPECT_FALSE(ui.next(200ms).has_value());
    }
}

TEST(EnterBurst, WithoutTheTypeTableTheEntryFailsAndNoGameLoginIsMade) {
    TestServer server(one_account());
    Ui ui(fast_config(), nullptr);
    ui.login(server);
    ui.expect<ev::CharacterList>();
    ui.enter(server);
    EXPECT_EQ(ui.expect<ev::LoginFailed>().text, no_type_table_text);
    EXPECT_FALSE(ui.next(200ms).has_value());
    EXPECT_EQ(server.attempts().size(), 1u);
}

// Closing a shop forgets it at once and says so in an update of its own, so an update taken before the close
// cannot leave it open in the UI until the server next sends something.
TEST(LiveSession, ClosingTheShopIsAnUpdateOfItsOwn) {
    auto script = one_account();
    const Bytes shop{0x7A, 1, 0x54, 0x0B, 0, 5, 0, 'a', 'p', 'p', 'l', 'e', 150, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    script.live.sessions = {{ts::Pause{after_burst}, ts::SendMessage{shop}}};
    TestServer server(script);
    Ui ui(fast_config());
    ui.play(server);
    const auto opened = ui.expect<ev::World>();
    ASSERT_TRUE(opened.snapshot && opened.snapshot->trade->shop);
    EXPECT_EQ(opened.snapshot->trade->shop->items.at(0).name, "apple");
    ui.net.send(cmd::CloseShop{});
    const auto closed = ui.expect<ev::World>();
    ASSERT_TRUE(closed.snapshot);
    EXPECT_FALSE(closed.snapshot->trade->shop);
}

}  // namespace
}  // namespace vandel::net
