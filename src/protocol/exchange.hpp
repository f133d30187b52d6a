#pragma once
// The two login exchanges, each on a connection of its own and bounded by one deadline fixed when
// it starts (30 s unless the caller shortens it). Dropping an exchange closes its connection.
// Runs on the network thread's io_context.

#include <chrono>
#include <expected>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

#include "protocol/connection.hpp"
#include "protocol/game_login.hpp"
#include "protocol/login.hpp"

namespace kemu::protocol {

inline constexpr std::chrono::milliseconds login_timeout{30'000};

}  // namespace kemu::protocol

namespace kemu::protocol::login {

// Connect, send the login packet in the clear, set the key, receive one frame, parse it.
asio::awaitable<std::expected<CharacterList, LoginError>> login_unbounded(asio::ip::tcp::endpoint address,
                                                                          LoginRequest request);
asio::awaitable<std::expected<CharacterList, LoginError>> login(
    asio::ip::tcp::endpoint address, LoginRequest request,
    std::chrono::milliseconds timeout = protocol::login_timeout);

}  // namespace kemu::protocol::login

namespace kemu::protocol::game_login {

// Frames read for a deciding answer before the exchange gives up.
inline constexpr std::uint32_t max_answer_frames = 8;

// What a successful game login hands to the live session.
struct GameSession {
    GameLogin login;
    Connection connection;  // key set
    Bytes leftover;         // the messages that followed the login success
};

// Connect, send the packet, set the key, then read frames, accumulating them and parsing the
// joined bytes from the start, until a decision or eight frames.
asio::awaitable<std::expected<GameSession, GameLoginError>> game_login_unbounded(asio::ip::tcp::endpoint address,
                                                                                 GameLoginRequest request);
asio::awaitable<std::expected<GameSession, GameLoginError>> game_login(
    asio::ip::tcp::endpoint address, GameLoginRequest request,
    std::chrono::milliseconds timeout = protocol::login_timeout);

}  // namespace kemu::protocol::game_login
