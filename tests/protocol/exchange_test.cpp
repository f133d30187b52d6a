// The login exchanges run for real over loopback TCP against our scripted server.

#include "protocol/exchange.hpp"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "protocol/connection.hpp"
#include "protocol/support/run_async.hpp"
#include "testserver/test_server.hpp"

namespace kemu::protocol {
namespace {

using namespace std::chrono_literals;
using test::loopback;
using test::run_async;
using testserver::TestServer;

// The baseline that tests copy and then bend. Brisa gets no extra text and Aldric no world, and
// the list test relies on what the server sends for both. Two motds are queued so that a test can
// tell which one the client keeps.
testserver::Script one_account() {
    testserver::Script script;
    testserver::Account account;
    account.number = 4711;
    account.password = "qorv";
    testserver::CharacterEntry a, b;
    a.name = "Aldric";
    a.extra = "w1";
    b.name = "Brisa";
    b.world = "Corvanne";
    account.characters = {a, b};
    account.premium_days = 12;
    script.accounts.push_back(account);
    script.motds = {"12\nfirst", "13\nsecond"};
    return script;
}

// Steps by 3 from the seed, so the 16 bytes of one key differ from each other and a swapped or
// shifted byte shows. key_of(9) runs 9, 12, 15 up to 54; key_of(77) runs 77 up to 122.
SessionKey key_of(std::uint8_t seed) {
    SessionKey k{};
    for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<std::uint8_t>(seed + i * 3);
    return k;
}

// The key is fixed rather than random so that a test can compare it with the one the server
// recovered from the packet.
login::LoginRequest login_request(std::uint32_t account, std::string password) {
    login::LoginRequest r;
    r.account = account;
    r.password = base::Secret(std::move(password));
    r.extended_data = login_extended_data();
    r.key = key_of(9);
    return r;
}

// Uses another key than login_request, so the two exchanges cannot be confused. Tests that build
// server frames by hand must use key_of(77) too, or the client could not read them.
game_login::GameLoginRequest game_request(std::string name, std::string password = "qorv") {
    game_login::GameLoginRequest r;
    r.account = 4711;
    r.name = std::move(name);
    r.password = base::Secret(std::move(password));
    r.extended_data = login_extended_data();
    r.key = key_of(77);
    return r;
}

// Runs the whole exchange to its end and returns its result, so a test can read what the server
// recorded right afterwards.
auto do_login(const TestServer& server, login::LoginRequest request, std::chrono::milliseconds timeout = 5s) {
    return run_async(login::login(loopback(server.port()), std::move(request), timeout));
}

// The session without its connection, which cannot outlive the io_context it was made on.
struct Entered {
    // What the server's success message said, and below it the bytes that followed that message in
    // the frames already read.
    game_login::GameLogin login;
    Bytes leftover;
};

std::expected<Entered, game_login::GameLoginError> do_game_login(const TestServer& server,
                                                                 game_login::GameLoginRequest request,
                                                                 std::chrono::milliseconds timeout = 5s) {
    // The closure captures by reference and is a temporary, so it lives only to the end of this
    // return statement. That suffices because run_async hands back the finished result, not a
    // pending task.
    return run_async([&]() -> asio::awaitable<std::expected<Entered, game_login::GameLoginError>> {
        auto session = co_await game_login::game_login(loopback(server.port()), std::move(request), timeout);
        if (!session) co_return std::unexpected(session.error());
        // Only plain data leaves the coroutine; the session and its connection are destroyed here,
        // while the io_context still exists.
        co_return Entered{session->login, std::move(session->leftover)};
    }());
}

TEST(Connection, ItsSocketIsCloseOnExecSoNoStartedProgramInheritsIt) {
    TestServer server(one_account());
    // A failed connect and a failed fcntl both come out as -1, so the one ASSERT_GE below catches
    // either before the flag bit is tested.
    const int flags = run_async([&]() -> asio::awaitable<int> {
        auto connection = co_await Connection::connect(loopback(server.port()));
        if (!connection) co_return -1;
        co_return ::fcntl(connection->socket().native_handle(), F_GETFD);
    }());
    ASSERT_GE(flags, 0);
    EXPECT_TRUE(flags & FD_CLOEXEC);
}

TEST(LoginExchange, ReturnsTheCharacterListAndTheServerSawTheRequest) {
    TestServer server(one_account());
    const auto list = do_login(server, login_request(4711, "qorv"));
    ASSERT_TRUE(list) << login::to_string(list.error());
    // The script sends two motds, and the later one wins.
    EXPECT_EQ(list->motd, "13\nsecond");
    EXPECT_EQ(list->premium_days, 12);
    ASSERT_EQ(list->characters.size(), 2u);
    EXPECT_EQ(list->characters[0], (login::Character{"Aldric", "Velmora", "w1", 0x0100007F, server.port()}));
    EXPECT_EQ(list->characters[1].extra, "");  // the server lists an extra text for every entry

    const auto attempts = server.attempts();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_FALSE(attempts[0].game);
    // login_request sets neither the client OS nor the version, so these two lines pin what is
    // sent when a caller leaves them alone.
    EXPECT_EQ(attempts[0].client_os, 2);
    EXPECT_EQ(attempts[0].protocol_version, 792);
    EXPECT_EQ(attempts[0].account, 4711u);
    EXPECT_EQ(attempts[0].password, "qorv");
    EXPECT_EQ(attempts[0].extended_data, "VAND1:7");
    EXPECT_EQ(attempts[0].key, key_of(9));
}

TEST(LoginExchange, RefusalsCarryTheServersText) {
    auto script = one_account();
    script.accounts[0].two_factor = "123456";
    TestServer server(script);
    struct Case {
        const char* name;
        login::LoginRequest request;
        // Empty means that the login must succeed; otherwise it is the exact text the server
        // refuses with.
        std::optional<std::string> refusal;
    };
    // Password, code and a third part travel in one string, separated by byte 0x1F. The literals
    // are split because a hex escape takes in every hex digit that follows: "\x1F123456" would be
    // read as one oversized character.
    auto old_version = login_request(4711, "qorv\x1F" "123456\x1F" "dev");
    old_version.protocol_version = 760;
    // Each refused request spoils one thing and leaves the rest good, except the unknown account,
    // which also has no code. It still expects the credentials text, so the account is judged
    // before the code. An empty code and a wrong one get the same answer.
    const Case cases[] = {
        {"wrong password", login_request(4711, "nope\x1F" "123456\x1F" "dev"), testserver::wrong_credentials_text},
        {"unknown account", login_request(1, "qorv"), testserver::wrong_credentials_text},
        {"missing two-factor code", login_request(4711, "qorv\x1F\x1F" "dev"), testserver::two_factor_text},
        {"wrong two-factor code", login_request(4711, "qorv\x1F" "654321\x1F" "dev"), testserver::two_factor_text},
        {"old client", old_version, testserver::unsupported_client_text},
        {"good code", login_request(4711, "qorv\x1F" "123456\x1F" "dev"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = do_login(server, c.request);
        if (!c.refusal) {
            EXPECT_TRUE(result);
            continue;
        }
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), login::LoginError::rejected(*c.refusal));
        EXPECT_EQ(login::to_string(result.error()), "login rejected: " + *c.refusal);
    }
}

TEST(LoginExchange, SilentServerTimesOutAtTheDeadlineNotBefore) {
    auto script = one_account();
    script.login_answer = testserver::Answer{testserver::Hold{}};
    TestServer server(script);
    // Taken before the login starts, so the measured time cannot come out shorter than the
    // exchange itself. Only a lower bound is checked; an upper one would fail on a busy machine.
    const auto start = std::chrono::steady_clock::now();
    const auto result = do_login(server, login_request(4711, "qorv"), 150ms);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), login::LoginError::timed_out());
}

TEST(LoginExchange, NothingListeningIsAnIoError) {
    std::uint16_t port = 0;
    {
        // Lives just long enough to yield a port number. Leaving the scope destroys the server, so
        // the login below meets a port without a listener.
        TestServer gone(one_account());
        port = gone.port();
    }
    const auto result = run_async(login::login(loopback(port), login_request(4711, "qorv"), 5s));
    ASSERT_FALSE(result);
    // Only the kind and the prefix are compared, because the rest of the text comes from the
    // operating system.
    EXPECT_EQ(result.error().protocol.kind, ProtocolError::Kind::Io);
    EXPECT_TRUE(login::to_string(result.error()).starts_with("io error: "));
}

TEST(LoginExchange, ServerClosingAtAnyByteOfItsAnswerIsAConnectionClosed) {
    auto script = one_account();
    script.login_answer = testserver::Answer{testserver::Close{}};
    {
        TestServer server(script);
        EXPECT_EQ(do_login(server, login_request(4711, "qorv")).error(),
                  login::LoginError::from(ProtocolError::connection_closed()));
    }
    // The whole answer frame: header, checksum and the cipher blocks of the motds and the list.
    script = one_account();
    // Rebuilds the server's answer, motds first and then the list, only to learn how long it is.
    Bytes message;
    for (const auto& m : script.motds) {
        const Bytes motd = testserver::motd_message(m);
        message.insert(message.end(), motd.begin(), motd.end());
    }
    const Bytes list = testserver::character_list_message(script.accounts[0].characters, 12, 0, true);
    message.insert(message.end(), list.begin(), list.end());
    // The 2 is the length header, which frame_body leaves out. An all-zero key will do, since the
    // size depends on the message length and not on the key.
    const std::size_t frame_size = 2 + frame_body(message, FrameSettings{SessionKey{}, true}).value().size();
    // Each cut needs a fresh server, as the script is handed over when the server is made. Cut 0
    // sends nothing; the last one lacks a single byte.
    for (std::size_t cut = 0; cut < frame_size; ++cut) {
        SCOPED_TRACE(cut);
        script.cut_answer_at = cut;
        TestServer server(script);
        const auto result = do_login(server, login_request(4711, "qorv"));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), login::LoginError::from(ProtocolError::connection_closed()));
    }
    // The uncut frame must pass, which also proves the computed size. Were it too small, this
    // login would fail; were it too large, one of the cuts above would have let a login succeed.
    script.cut_answer_at = frame_size;
    TestServer whole(script);
    EXPECT_TRUE(do_login(whole, login_request(4711, "qorv")));
}

TEST(GameLoginExchange, SucceedsAndTheServerSawTheCharacter) {
    TestServer server(one_account());
    auto request = game_request("Aldric");
    // Set here because game_request leaves it out; the server must report the same text further
    // down.
    request.extra = "w1";
    auto session = do_game_login(server, request);
    ASSERT_TRUE(session) << game_login::to_string(session.error());
    EXPECT_EQ(session->login.player_id, 0x10000001u);
    EXPECT_TRUE(session->login.can_report_bugs);
    EXPECT_FALSE(session->login.is_gm);
    // The success came alone in its frame, so nothing is left for the session to parse.
    EXPECT_TRUE(session->leftover.empty());
    const auto attempt = server.attempts().at(0);
    EXPECT_TRUE(attempt.game);
    EXPECT_EQ(attempt.client_os, 11);
    EXPECT_EQ(attempt.protocol_version, 792);
    EXPECT_EQ(attempt.name, "Aldric");
    EXPECT_EQ(attempt.extra, "w1");
    EXPECT_EQ(attempt.key, key_of(77));
}

// Two leading bytes, then a little-endian u16 count of 2 and the text "{}": six bytes that the
// login must skip without taking them for a decision.
Bytes extended_message() { return {0x32, 0x05, 0x02, 0x00, '{', '}'}; }

TEST(GameLoginExchange, AccumulatesFramesUntilADecision) {
    using testserver::SendMessage;
    const Bytes success = testserver::game_login_success(99, false, true);
    const Bytes map = {0x64, 0x01, 0x02, 0x03};
    // Puts further bytes straight after the success in one message. They are not part of the login
    // and must come back unchanged as the leftover.
    Bytes success_and_map = success;
    success_and_map.insert(success_and_map.end(), map.begin(), map.end());
    struct Case {
        const char* name;
        testserver::Answer answer;
        std::expected<Bytes, game_login::GameLoginError> expected;  // the leftover on success
    };
    // Eight frames that decide nothing use up the allowance, so even the success that follows
    // comes too late.
    testserver::Answer eight_passed_over;
    for (int i = 0; i < 8; ++i) eight_passed_over.push_back(SendMessage{extended_message()});
    eight_passed_over.push_back(SendMessage{success});  // a ninth frame is never read
    // The second case cuts the success after three bytes. Neither half can be parsed alone, so it
    // passes only if the bytes of earlier frames are kept and joined with the next. A bad opcode
    // or a refusal, by contrast, ends the exchange at once.
    const Case cases[] = {
        {"success in the third frame, the rest for the session",
         {SendMessage{extended_message()}, SendMessage{extended_message()}, SendMessage{success_and_map}}, map},
        {"success split across two frames",
         {SendMessage{Bytes(success.begin(), success.begin() + 3)}, SendMessage{Bytes(success.begin() + 3, success.end())}},
         Bytes{}},
        {"eight frames without a decision", eight_passed_over,
         std::unexpected(game_login::GameLoginError::no_success(8))},
        {"waiting list", {SendMessage{testserver::waiting_list_message("Too many players online.", 20)}},
         std::unexpected(game_login::GameLoginError::waiting_list("Too many players online.", 20))},
        {"refusal", {SendMessage{testserver::refusal_message(0x14, "Your account is banished.")}},
         std::unexpected(game_login::GameLoginError::rejected("Your account is banished."))},
        {"unexpected opcode", {SendMessage{{0x99}}}, std::unexpected(game_login::GameLoginError::malformed(0x99))},
        {"closed before deciding", {SendMessage{extended_message()}, testserver::Close{}},
         std::unexpected(game_login::GameLoginError::from(ProtocolError::connection_closed()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto script = one_account();
        script.game_answer = c.answer;
        TestServer server(script);
        auto session = do_game_login(server, game_request("Aldric"));
        // Asks whether an error is expected, not whether the leftover is empty: the split success
        // holds an empty Bytes and still counts as a success.
        if (!c.expected) {
            ASSERT_FALSE(session);
            EXPECT_EQ(session.error(), c.expected.error());
            continue;
        }
        ASSERT_TRUE(session) << game_login::to_string(session.error());
        EXPECT_EQ(session->login, (game_login::GameLogin{99, false, true}));
        EXPECT_EQ(session->leftover, *c.expected);
    }
}

TEST(GameLoginExchange, ServerClosingAtAnyByteOfItsAnswerIsAConnectionClosed) {
    // A success split over two frames, so cuts land in both frames and between them.
    const Bytes success = testserver::game_login_success(5, true, false);
    auto script = one_account();
    script.game_answer = testserver::Answer{testserver::SendMessage{Bytes(success.begin(), success.begin() + 4)},
                                            testserver::SendMessage{Bytes(success.begin() + 4, success.end())}};
    // Both frames have the same size: 2 bytes of header, 4 of checksum and one 8-byte cipher
    // block, which holds the 2-byte inner length, 4 message bytes and 2 of fill. That makes 28 in
    // all, and a cut at 14 falls exactly between the frames.
    const std::size_t total = 2 * (2 + 4 + 8);
    for (std::size_t cut = 0; cut < total; ++cut) {
        SCOPED_TRACE(cut);
        script.cut_answer_at = cut;
        TestServer server(script);
        const auto session = do_game_login(server, game_request("Aldric"));
        ASSERT_FALSE(session);
        EXPECT_EQ(session.error(), game_login::GameLoginError::from(ProtocolError::connection_closed()));
    }
    script.cut_answer_at = total;
    TestServer server(script);
    EXPECT_TRUE(do_game_login(server, game_request("Aldric")));
}

TEST(GameLoginExchange, RefusesUnknownCharactersAndBadPasswords) {
    TestServer server(one_account());
    // Here the password is right and only the name is wrong; in the next check it is the other way
    // round, so each refusal has one cause.
    EXPECT_EQ(do_game_login(server, game_request("Nobody")).error(),
              game_login::GameLoginError::rejected("Character could not be found."));
    EXPECT_EQ(do_game_login(server, game_request("Aldric", "nope")).error(),
              game_login::GameLoginError::rejected(testserver::wrong_credentials_text));
}

TEST(GameLoginExchange, TooLongCredentialsNeverConnect) {
    TestServer server(one_account());
    // A name of 300 bytes alone exceeds the 256-byte RSA block.
    const auto session = do_game_login(server, game_request(std::string(300, 'n')));
    ASSERT_FALSE(session);
    EXPECT_EQ(session.error().kind, game_login::GameLoginError::Kind::CredentialsTooLong);
    // The size is checked before the socket is opened, so the server must not have seen even a
    // bare connection.
    EXPECT_EQ(server.connections(), 0u);
}

TEST(GameLoginExchange, SilentServerTimesOut) {
    auto script = one_account();
    script.game_answer = testserver::Answer{testserver::Hold{}};
    TestServer server(script);
    EXPECT_EQ(do_game_login(server, game_request("Aldric"), 100ms).error(), game_login::GameLoginError::timed_out());
}

// Frames as the server sends them on a keyed connection.
Bytes server_frame(const Bytes& message, const SessionKey& key) {
    Bytes body = frame_body(message, FrameSettings{key, true}).value();
    // The length goes first, low byte first, and does not count itself. The message {0xA1, 1}
    // gives a body of 12 and the header 0C 00; 300 bytes give 308 and the header 34 01.
    Bytes frame{static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size() >> 8)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

TEST(Connection, ReassemblesFramesWhateverTheReadsAndKeepsBytesOfAnAbandonedReceive) {
    using namespace asio::experimental::awaitable_operators;
    // Must equal the key in game_request, since the frames below are encrypted here and sent raw,
    // past the server's own framing.
    const SessionKey key = key_of(77);
    const Bytes first = server_frame({0xA1, 1}, key), second = server_frame({0xA2, 2, 2}, key);
    const Bytes third = server_frame(Bytes(300, 0xA3), key);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    auto script = one_account();
    // The first raw write holds two frames, so one read may bring more than one message. The third
    // frame arrives in three pieces, the first being only half of its length header.
    script.game_answer = testserver::Answer{
        testserver::SendMessage{testserver::game_login_success(1, false, false)},
        testserver::SendRaw{both},  // two frames in one write
        testserver::SendRaw{Bytes(third.begin(), third.begin() + 1)},
        testserver::Pause{300ms},  // the client's receive is abandoned in here
        testserver::SendRaw{Bytes(third.begin() + 1, third.begin() + 100)},
        testserver::Pause{20ms},
        testserver::SendRaw{Bytes(third.begin() + 100, third.end())},
    };
    TestServer server(script);
    // Results are collected and checked outside, because the ASSERT macros contain a plain return,
    // which a coroutine does not allow.
    const auto received = run_async([&]() -> asio::awaitable<std::vector<Bytes>> {
        auto session = co_await game_login::game_login(loopback(server.port()), game_request("Aldric"), 5s);
        std::vector<Bytes> got;
        if (!session) co_return got;
        Connection& connection = session->connection;
        got.push_back((co_await connection.recv()).value());
        got.push_back((co_await connection.recv()).value());
        // Much shorter than the server's 300 ms pause, so it runs out while just one byte of the
        // third frame has been sent.
        asio::steady_timer timer(co_await asio::this_coro::executor, 50ms);
        // Whichever finishes first cancels the other; index 0 is the receive and index 1 the
        // timer. The cancelled receive may already have taken the lone header byte. The connection
        // has to keep it, or the next receive would start in the middle of the frame.
        auto raced = co_await (connection.recv() || timer.async_wait(asio::use_awaitable));
        // Returning early leaves two messages in the list, which the size check after the run
        // reports.
        if (raced.index() != 1) co_return got;  // the timer must win while the frame is incomplete
        got.push_back((co_await connection.recv()).value());
        // The client's own frames reach the server intact.
        const Bytes pong{0x1E}, long_message(1000, 0x55);
        (void)co_await connection.send(pong);
        (void)co_await connection.send(long_message);
        co_return got;
    }());
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], (Bytes{0xA1, 1}));
    EXPECT_EQ(received[1], (Bytes{0xA2, 2, 2}));
    EXPECT_EQ(received[2], Bytes(300, 0xA3));
    // A finished send means only that the local system took the bytes, not that the server has
    // read them. So this polls, with a limit of 10 seconds to keep a failure from hanging.
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         server.live_messages().size() < 2 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(server.live_messages(), (std::vector<Bytes>{{0x1E}, Bytes(1000, 0x55)}));
}

TEST(Connection, OversizedMessageIsRefusedAndTheConnectionStaysUsable) {
    auto script = one_account();
    TestServer server(script);
    const auto result = run_async([&]() -> asio::awaitable<std::pair<Result<void>, Result<void>>> {
        auto session = co_await game_login::game_login(loopback(server.port()), game_request("Aldric"), 5s);
        // One byte over the limit for keyed frames: 65527 plus the 2-byte inner length is 65529,
        // filled up to 65536, and the checksum makes 65540, more than a u16 length can state.
        const Bytes too_big(65527, 1), pong{0x1E};
        auto big = co_await session->connection.send(too_big);
        auto small = co_await session->connection.send(pong);
        co_return std::pair{big, small};
    }());
    EXPECT_EQ(result.first.error(), ProtocolError::too_large(65540));
    EXPECT_TRUE(result.second);
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         server.live_messages().empty() && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(5ms);
    }
    // Only the small message may appear. Had any part of the refused one been sent, the server
    // would have lost its place in the stream.
    EXPECT_EQ(server.live_messages(), (std::vector<Bytes>{{0x1E}}));
}

}  // namespace
}  // namespace kemu::protocol
