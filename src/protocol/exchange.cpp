/*
 * Carries out the two login conversations, each on a fresh connection: build the packet, connect,
 * send, set the session key, then read the answer. The character list comes from a single frame
 * and its connection closes on return, while a game login may take several frames and hands its
 * open connection on to the caller. Both run under one deadline that covers everything from
 * connecting to the parsed answer.
 */
#include "protocol/exchange.hpp"

#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include "base/try.hpp"

namespace kemu::protocol {
namespace {

using namespace asio::experimental::awaitable_operators;

// Runs the exchange against a deadline; the loser is cancelled (and an exchange's connection
// closes with it).
template <typename T, typename E>
asio::awaitable<std::expected<T, E>> bounded(asio::awaitable<std::expected<T, E>> exchange,
                                             std::chrono::milliseconds timeout, E timed_out) {
    asio::steady_timer deadline(co_await asio::this_coro::executor, timeout);
    // An exchange that ends with an error value has still completed, so it wins the race and its
    // own error is returned rather than the timeout. The tuple form keeps the timer's error code
    // from being thrown.
    auto winner = co_await (std::move(exchange) ||
                            deadline.async_wait(asio::experimental::as_tuple(asio::use_awaitable)));
    if (winner.index() == 0) co_return std::move(std::get<0>(winner));
    co_return std::unexpected(std::move(timed_out));
}

}  // namespace
}  // namespace kemu::protocol

namespace kemu::protocol::login {

asio::awaitable<std::expected<CharacterList, LoginError>> login_unbounded(asio::ip::tcp::endpoint address,
                                                                          LoginRequest request) {
    // Built before connecting, so a request that cannot be encoded opens no socket.
    auto packet = build_login_packet(request, request.rsa);
    if (!packet) co_return std::unexpected(packet.error());
    auto connection = co_await Connection::connect(address);
    if (!connection) co_return std::unexpected(LoginError::from(connection.error()));
    if (auto sent = co_await connection->send(*packet); !sent) co_return std::unexpected(LoginError::from(sent.error()));
    // Set only after the send: the server learns the key from that packet, so the packet itself
    // must go out without XTEA, while the reply needs the key to be read.
    connection->set_key(request.key);
    auto frame = co_await connection->recv();
    if (!frame) co_return std::unexpected(LoginError::from(frame.error()));
    InputMessage message(std::move(*frame));
    co_return parse_character_list(message);
}

asio::awaitable<std::expected<CharacterList, LoginError>> login(asio::ip::tcp::endpoint address,
                                                                LoginRequest request,
                                                                std::chrono::milliseconds timeout) {
    // The inner coroutine does not start until it is awaited inside the race, so no work escapes
    // the deadline.
    co_return co_await bounded(login_unbounded(address, std::move(request)), timeout, LoginError::timed_out());
}

}  // namespace kemu::protocol::login

namespace kemu::protocol::game_login {

asio::awaitable<std::expected<GameSession, GameLoginError>> game_login_unbounded(asio::ip::tcp::endpoint address,
                                                                                 GameLoginRequest request) {
    auto packet = build_game_login_packet(request, request.rsa);
    if (!packet) co_return std::unexpected(packet.error());
    auto connection = co_await Connection::connect(address);
    if (!connection) co_return std::unexpected(GameLoginError::from(connection.error()));
    if (auto sent = co_await connection->send(*packet); !sent)
        co_return std::unexpected(GameLoginError::from(sent.error()));
    connection->set_key(request.key);

    Bytes accumulated;
    for (std::uint32_t frames = 0; frames < max_answer_frames; ++frames) {
        auto frame = co_await connection->recv();
        if (!frame) co_return std::unexpected(GameLoginError::from(frame.error()));
        accumulated.insert(accumulated.end(), frame->begin(), frame->end());
        // Parsing restarts at the first byte on each pass: if the answer spans two frames, the
        // first pass finds it incomplete and the second reads both bodies as one message.
        InputMessage message(accumulated);
        auto answer = parse_game_login(message);
        if (!answer) co_return std::unexpected(std::move(answer.error()));
        if (!answer->has_value()) continue;
        // These bytes have already left the connection's buffer, so a later recv would not return
        // them; the session must carry them.
        Bytes leftover(message.rest().begin(), message.rest().end());
        co_return GameSession{**answer, std::move(*connection), std::move(leftover)};
    }
    co_return std::unexpected(GameLoginError::no_success(max_answer_frames));
}

asio::awaitable<std::expected<GameSession, GameLoginError>> game_login(asio::ip::tcp::endpoint address,
                                                                       GameLoginRequest request,
                                                                       std::chrono::milliseconds timeout) {
    co_return co_await bounded(game_login_unbounded(address, std::move(request)), timeout,
                               GameLoginError::timed_out());
}

}  // namespace kemu::protocol::game_login
