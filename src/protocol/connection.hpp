#pragma once
// The only carrier of the game protocol: one TCP stream to a login or game server, turning
// outgoing messages into frames and incoming frames back into messages. Runs on the network
// thread's io_context; include this header only where the socket is needed (it pulls in Asio).

#include <cstddef>
#include <cstdint>
#include <span>

#include <asio/awaitable.hpp>
#include <asio/ip/tcp.hpp>

#include "protocol/framing.hpp"
#include "protocol/message.hpp"

namespace kemu::protocol {

class Connection {
public:
    // No name lookup: game-server addresses come as numbers and the login screen takes IP:port.
    static asio::awaitable<Result<Connection>> connect(asio::ip::tcp::endpoint address);

    // Frames and writes one whole message; an oversized one fails with TooLarge and writes nothing.
    asio::awaitable<Result<void>> send(std::span<const std::uint8_t> message);
    // The next message: await_frame, then take_frame.
    asio::awaitable<Result<Bytes>> recv();
    // Reads until a whole frame is buffered and leaves it there. Bytes read stay in the buffer, so a wait
    // that another source won (in `a || b`) loses nothing: the next one resumes with them. Only take_frame
    // takes a frame out, after the race is decided: a frame received by a wait that lost it stays for the
    // next one.
    asio::awaitable<Result<void>> await_frame();
    // The buffered frame, out of the buffer and unframed; an error when no whole frame is buffered.
    Result<Bytes> take_frame();
    // After an await_frame that won its race: the frame it waited for, or what ended that wait.
    Result<Bytes> take_awaited(const Result<void>& awaited);
    // Reads until the buffer holds at least n bytes (in steps of at most 4096).
    asio::awaitable<Result<void>> fill_to(std::size_t n);

    void set_key(const SessionKey& key) { m_frames.key = key; }
    // Whether a whole frame is already buffered (a receive would not touch the socket).
    bool frame_buffered() const;
    asio::ip::tcp::socket& socket() { return m_socket; }

    explicit Connection(asio::ip::tcp::socket socket) : m_socket(std::move(socket)) {}
    Connection(Connection&&) = default;
    Connection& operator=(Connection&&) = default;

private:
    asio::ip::tcp::socket m_socket;
    Bytes m_buffer;
    FrameSettings m_frames;
};

}  // namespace kemu::protocol
