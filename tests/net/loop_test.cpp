// The network thread for real: spawn_net against the scripted server on loopback, with the loop's
// durations shortened through its configuration.

#include <system_error>

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include "live_client.hpp"
#include "client/net/runtime.hpp"
#include "protocol/framing.hpp"

namespace kemu::protocol {
// Lives in the error's own namespace because GoogleTest finds it by argument-dependent lookup; a
// failed comparison then prints the error's text instead of its raw bytes.
void PrintTo(const ProtocolError& e, std::ostream* os) { *os << to_string(e); }
}  // namespace kemu::protocol

namespace vandel::net {
namespace {

using namespace test_support;
using kemu::protocol::ProtocolError;

// Two logins run one after the other on the same network thread, one accepted and one rejected;
// the server's record of both then shows whether the second reused the first's key.
TEST(NetLoop, LoginAnswersWithTheCharacterListAndAFreshKeyPerExchange) {
    TestServer server(one_account());
    Ui ui;
    ui.login(server);
    const auto list = ui.expect<ev::CharacterList>().list;
    ASSERT_EQ(list.characters.size(), 1u);
    EXPECT_EQ(list.characters[0].name, "Aldric");
    ui.login(server, "wrong");
    EXPECT_EQ(ui.expect<ev::LoginFailed>().text, std::string("login rejected: ") + kemu::testserver::wrong_credentials_text);
    const auto attempts = server.attempts();
    // Must stop the test here on a mismatch, since the lines below index both entries.
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_NE(attempts[0].key, attempts[1].key);
    EXPECT_EQ(attempts[0].client_os, 2);
    EXPECT_EQ(attempts[0].protocol_version, 792);
}

TEST(NetLoop, CancelledLoginAnswersCancelledAndNothingStaleFollows) {
    auto script = one_account();
    // The answer comes late: a cancelled exchange must never report it.
    script.login_answer = kemu::testserver::Answer{kemu::testserver::Pause{300ms},
                                                   kemu::testserver::SendMessage{kemu::testserver::character_list_message(
                                                       script.accounts[0].characters, 0, 0, false)}};
    TestServer server(script);
    Ui ui;
    ui.login(server);
    // Waits until the server has recorded the login, so that the cancel meets an exchange in
    // progress and not one that has yet to reach the server.
    ASSERT_TRUE(eventually([&] { return !server.attempts().empty(); }));
    ui.net.stale_results = true;  // as the UI does when the player cancels
    ui.net.send(cmd::Cancel{});
    ui.expect<ev::Cancelled>();
    // The arrival of Cancelled clears the flag; left set, it would swallow the answer to the next
    // login as well.
    EXPECT_FALSE(ui.net.stale_results);
    // Waits 500ms, longer than the 300ms the server holds its answer back, so a late character
    // list would still fall inside this window.
    EXPECT_FALSE(ui.next(500ms).has_value());
}

TEST(NetLoop, CommandsDuringALoginRunAfterItInOrderAndUnsentOnesAreReported) {
    auto script = one_account();
    TestServer server(script);
    Ui ui;
    ui.login(server);
    // Both commands are queued while the login is still running. Their answers must come after the
    // character list and in the order sent: first the error for the walk, then Disconnected for
    // the logout.
    ui.net.send(cmd::Walk{1});   // no connection: not sent, reported
    ui.net.send(cmd::Logout{});  // no connection: Disconnected
    ui.expect<ev::CharacterList>();
    EXPECT_EQ(ui.expect<ev::Error>().error, ProtocolError::connection_closed());
    ui.expect<ev::Disconnected>();
    // The one connection is the login's own; neither queued command opened another.
    EXPECT_EQ(server.connections(), 1u);
}

TEST(NetLoop, EnteringTheWorldAnswersEnteredWorldThenTheFirstUpdateAndCommandsReachTheServer) {
    auto script = one_account();
    script.player_id = 0x10000042;
    TestServer server(script);
    Ui ui;
    ui.login(server);
    ui.expect<ev::CharacterList>();
    ui.enter(server);
    const auto entered = ui.expect<ev::EnteredWorld>();
    EXPECT_EQ(entered.player_id, 0x10000042u);
    const auto world = ui.expect<ev::World>();
    ASSERT_TRUE(world.snapshot);
    EXPECT_EQ(world.snapshot->player_id, 0x10000042u);

    // Walk directions end at 7. Plain arithmetic on the opcode would turn 9 into 0x66 + 9 = 0x6F,
    // which is the packet of Turn{0}.
    ui.net.send(cmd::Walk{9});  // out of range: refused, nothing sent
    ui.net.send(cmd::Say{"hi"});
    ui.net.send(cmd::Turn{2});
    const auto sent = wait_for_live(server, 2);
    // The say packet carries its text length in two bytes, low byte first, so "hi" gives 02 00.
    // Turn{2} is 0x6F + 2 = 0x71. A walk that had been sent would stand in front of both.
    EXPECT_EQ(sent, (std::vector<Bytes>{{0x96, 0x01, 0x02, 0x00, 'h', 'i'}, {0x71}}));
    // Entry 0 is the login that fetched the character list; entry 1 is the game login, which names
    // the character.
    const auto attempt = server.attempts().at(1);
    EXPECT_EQ(attempt.client_os, 11);
    EXPECT_EQ(attempt.name, "Aldric");
}

TEST(NetLoop, LogoutTheServerRefusesIsReportedOnceTheGraceHasPassed) {
    auto script = one_account();
    script.live.accept_logout = false;
    // Longer than the 50ms grace set below, so the grace is already over when the server's refusal
    // comes.
    script.live.refusal_delay = 150ms;
    TestServer server(script);
    NetConfig config = fast_config();
    config.logout_grace = 50ms;
    Ui ui(config);
    ui.play(server);
    ui.net.send(cmd::Logout{});
    ui.expect<ev::LogoutRefused>();
    // The logout did go out, as the single byte 0x14; the refusal is not decided by the client
    // alone.
    EXPECT_EQ(wait_for_live(server, 1).at(0), (Bytes{0x14}));
}

TEST(NetLoop, LogoutTheServerAcceptsEndsTheSessionWithoutLoggingInAgain) {
    TestServer server(one_account());
    Ui ui;
    ui.play(server);
    ui.net.send(cmd::Logout{});
    ui.expect<ev::Error>();  // closed, or reset when a ping crossed the logout
    EXPECT_FALSE(ui.next(300ms).has_value());  // no lost-connection notice, no reconnect
    // Playing takes two attempts, one for the character list and one for the game. A third would
    // mean the client had logged in again.
    EXPECT_EQ(server.attempts().size(), 2u);
    // The thread still serves commands after the session has ended; with no connection left, the
    // say is answered with an error.
    ui.net.send(cmd::Say{"anyone?"});
    EXPECT_EQ(ui.expect<ev::Error>().error, ProtocolError::connection_closed());
}

TEST(NetLoop, ALostConnectionWithAutoReconnectOffEndsTheSessionWithTheLostConnectionText) {
    auto script = one_account();
    // The server lets the client in, stays quiet for 100ms and then closes, which the client did
    // not ask for.
    script.game_answer = kemu::testserver::Answer{
        kemu::testserver::SendMessage{kemu::testserver::game_login_success(1, false, false)},
        kemu::testserver::Pause{100ms}, kemu::testserver::Close{}};
    TestServer server(script);
    Ui ui;
    // Sent before playing begins: commands are handled in order, so the switch is off well before
    // the server closes.
    ui.net.send(cmd::SetAutoReconnect{false});
    ui.play(server);
    ui.expect<ev::Error>();  // closed or reset, depending on what the server had not read
    EXPECT_EQ(ui.expect<ev::SessionEnded>().text, connection_lost_text);
    EXPECT_FALSE(ui.next(200ms).has_value());
    EXPECT_EQ(server.attempts().size(), 2u);
}

// The server never speaks again after the enter, so the client's own timers decide everything:
// failing after 60ms of silence, dropped after 500ms, back 20ms later. The 440ms between the first
// two leave room to see the warning on its own.
TEST(NetLoop, SilenceIsReportedAsFailingOnceThenTheSessionIsDroppedAndEnteredAgain) {
    TestServer server(one_account());
    NetConfig config = fast_config();
    config.housekeeping = 10ms;
    config.failing_after = 60ms;
    config.drop_after = 500ms;
    config.reconnect_delay = 20ms;
    Ui ui(config);
    ui.play(server);
    EXPECT_TRUE(ui.expect<ev::ConnectionFailing>().failing);
    // Dropped without an error of its own, then brought back. The switch goes while the reconnect runs (it
    // only decides what the next drop does), so however slowly this thread follows, it is set before the
    // second session can go silent for good.
    EXPECT_EQ(ui.expect<ev::Reconnecting>().attempt, 1u);
    ui.net.send(cmd::SetAutoReconnect{false});
    ui.expect<ev::EnteredWorld>();
    ui.expect<ev::World>();
    // The second session falls silent like the first, but with the switch now off its drop ends
    // the session instead of starting another reconnect.
    EXPECT_TRUE(ui.expect<ev::ConnectionFailing>().failing);
    EXPECT_EQ(ui.expect<ev::SessionEnded>().text, connection_lost_text);
    EXPECT_FALSE(ui.next(100ms).has_value());
    const auto attempts = server.attempts();
    // Two attempts for each session: login, game, login, game. The reconnect starts again from the
    // login, so entry 2 is not a game attempt, and entry 3 enters with the same character.
    ASSERT_EQ(attempts.size(), 4u);
    EXPECT_FALSE(attempts[2].game);
    EXPECT_EQ(attempts[3].name, "Aldric");
}

TEST(NetLoop, PingsAreSentOnTheTickAndTheirEchoesGiveTheRoundTrip) {
    auto script = one_account();
    script.live.echo_pings = true;
    TestServer server(script);
    NetConfig config = fast_config();
    config.ping_interval = 30ms;
    Ui ui(config);
    ui.play(server);
    // Each of these events needs an echo from the server, so once two have come the server must
    // hold at least two pings.
    ui.expect<ev::Ping>();
    ui.expect<ev::Ping>();
    const auto sent = server.live_messages();
    ASSERT_GE(sent.size(), 2u);
    // Numbered from 1, one more each; the second carries the first's round trip.
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 5), (Bytes{0x40, 1, 0, 0, 0}));
    // Only the opcode and the four-byte number, low byte first, are compared; what follows depends
    // on timing.
    EXPECT_EQ(Bytes(sent[1].begin(), sent[1].begin() + 5), (Bytes{0x40, 2, 0, 0, 0}));
}

TEST(NetLoop, AFrameHalfReceivedWhileCommandsWinTheWaitIsCompletedNotLost) {
    // Two server pings in one frame whose bytes arrive in three writes far apart.
    auto script = one_account();
    NetConfig config = fast_config();
    const kemu::protocol::SessionKey fixed{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    // The frame below is encrypted before the client connects, so the client has to use a key
    // known in advance. Returning the same one for each exchange makes the prepared bytes readable
    // to it.
    config.new_key = [fixed] { return std::optional(fixed); };
    const Bytes pings{0x1E, 0x1D};
    Bytes body = kemu::protocol::frame_body(pings, kemu::protocol::FrameSettings{fixed, true}).value();
    // The frame starts with the body's length in two bytes, low byte first.
    Bytes frame{static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size() >> 8)};
    frame.insert(frame.end(), body.begin(), body.end());
    // The cuts fall at the worst places: the first write ends inside the two-byte length, the
    // second brings the other length byte and five bytes of the body, and the third brings the
    // rest.
    script.game_answer = kemu::testserver::Answer{
        kemu::testserver::SendMessage{kemu::testserver::game_login_success(1, false, false)},
        kemu::testserver::Pause{100ms},
        kemu::testserver::SendRaw{Bytes(frame.begin(), frame.begin() + 1)},
        kemu::testserver::Pause{100ms},
        kemu::testserver::SendRaw{Bytes(frame.begin() + 1, frame.begin() + 7)},
        kemu::testserver::Pause{100ms},
        kemu::testserver::SendRaw{Bytes(frame.begin() + 7, frame.end())}};
    TestServer server(script);
    Ui ui(config);
    ui.play(server);
    // Thirty commands 10ms apart take at least 300ms, so they keep interrupting the wait for the
    // server while the pieces arrive.
    for (int i = 0; i < 30; ++i) {
        ui.net.send(cmd::Stop{});
        std::this_thread::sleep_for(10ms);
    }
    // 30 stops and 2 answers to the pings make 32.
    const auto sent = wait_for_live(server, 32);
    const auto pongs = std::count(sent.begin(), sent.end(), Bytes{0x1E});
    // One answer for each of the two pings. Had the bytes already read been thrown away at an
    // interruption, the frame could not have been put together.
    EXPECT_EQ(pongs, 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Bytes{0xBE}), 30);
}

TEST(NetLoop, ClosingTheCommandSenderDuringALoginCountsAsACancel) {
    auto script = one_account();
    // The server gives no answer, so only the closed channel can end this login.
    script.login_answer = kemu::testserver::Answer{kemu::testserver::Hold{}};
    TestServer server(script);
    Ui ui;
    ui.login(server);
    ASSERT_TRUE(eventually([&] { return !server.attempts().empty(); }));
    // Assigning an empty sender destroys the old one, which closes the channel as happens when the
    // UI goes away.
    ui.net.commands = Sender<NetCommand>{};
    ui.expect<ev::Cancelled>();
}

TEST(NetLoop, AFailingRandomSourceFailsTheLoginInsteadOfUsingAWeakKey) {
    TestServer server(one_account());
    NetConfig config = fast_config();
    config.new_key = [] { return std::optional<kemu::protocol::SessionKey>{}; };
    Ui ui(config);
    ui.login(server);
    EXPECT_EQ(ui.expect<ev::LoginFailed>().text, "no secure random source for the session key");
    // The key is made before connecting, so a failure there leaves no trace at the server.
    EXPECT_EQ(server.connections(), 0u);
}

// The UI drops results until Cancelled arrives, so a cancel that finds nothing to stop must still
// be answered; otherwise the UI would go on waiting.
TEST(NetLoop, CancelWithNothingRunningStillAnswersCancelled) {
    Ui ui;
    ui.net.send(cmd::Cancel{});
    ui.expect<ev::Cancelled>();
    ui.net.send(cmd::Logout{});
    ui.expect<ev::Disconnected>();
}

TEST(NetThread, ARuntimeThatCannotBeBuiltIsReportedAndTheUiRunsOnWithoutANetwork) {
    // The operating system refuses the runtime's descriptors, as it does when none are left.
    set_runtime_builder([]() -> std::unique_ptr<asio::io_context> {
        throw std::system_error(std::make_error_code(std::errc::too_many_files_open), "epoll");
    });
    Ui ui;
    // Takes the throwing builder out again so that later tests in this process do not inherit it.
    set_runtime_builder(nullptr);
    const auto error = ui.expect<ev::Error>().error;
    EXPECT_EQ(error.kind, kemu::protocol::ProtocolError::Kind::Io);
    // Checks only that the text starts with this prefix, since the rest is the system's own
    // wording.
    EXPECT_EQ(error.io_text.rfind("build net runtime: ", 0), 0u) << error.io_text;
    // The thread has gone: commands are refused, and the process carries on.
    ASSERT_TRUE(ui.net.stopped->wait_for(5s));
    EXPECT_FALSE(ui.net.send(cmd::Cancel{}));
}

}  // namespace
}  // namespace vandel::net
