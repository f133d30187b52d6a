#pragma once
// Our scripted game server: a real TCP server on 127.0.0.1 that runs in a thread of its own and
// speaks the login-server and game-server side of the login exchanges (deciphering the RSA block
// with its private key), then a small live session.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "testserver/script.hpp"

namespace kemu::testserver {

class TestServer {
public:
    // Listens on 127.0.0.1:port (0 picks a free port) and serves until destroyed.
    explicit TestServer(Script script, std::uint16_t port = 0);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::uint16_t port() const;

    // Everything read from login packets so far, in arrival order.
    std::vector<LoginAttempt> attempts() const;
    // Every message the client sent on a live game session after its login, in order.
    std::vector<Bytes> live_messages() const;
    // What the server wrote on live game sessions after the login, a frame each: the first opcode of the
    // frame's message and the message's size, in order.
    std::vector<std::pair<std::uint8_t, std::size_t>> live_frames_sent() const;
    // The same frames whole: each one's message bytes (one or more server messages back to back), in order.
    std::vector<Bytes> live_frame_bytes_sent() const;
    // Connections accepted so far.
    std::size_t connections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kemu::testserver
