#include "protocol/connection.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include <asio/connect.hpp>
#include <asio/this_coro.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>
#include <spdlog/spdlog.h>

#include <fmt/ostream.h>

namespace kemu::protocol {
namespace {

constexpr auto no_throw = asio::experimental::as_tuple(asio::use_awaitable);

ProtocolError io_error(const std::error_code& ec) { return ProtocolError::io(ec.message()); }

// Writes all of data; a write that accepts nothing is an error, never a silent stall.
asio::awaitable<Result<void>> write_all(asio::ip::tcp::socket& socket, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        auto [ec, n] = co_await socket.async_write_some(asio::buffer(data.data(), data.size()), no_throw);
        if (ec) co_return std::unexpected(io_error(ec));
        if (n == 0) co_return std::unexpected(ProtocolError::io("failed to write whole buffer"));
        data = data.subspan(n);
    }
    co_return Result<void>{};
}

// Whether the wait this receive belongs to was won by another source: it reads no further (what a read
// completing in the same turn brought is kept in the buffer).
asio::awaitable<bool> abandoned() {
    auto state = co_await asio::this_coro::cancellation_state;
    co_return state.cancelled() != asio::cancellation_type::none;
}

// The body length the frame at the buffer's front announces; the buffer holds its two-byte header.
std::size_t announced_length(const Bytes& buffer) { return std::size_t{buffer[0]} | std::size_t{buffer[1]} << 8; }

}  // namespace

asio::awaitable<Result<Connection>> Connection::connect(asio::ip::tcp::endpoint address) {
    asio::ip::tcp::socket socket(co_await asio::this_coro::executor);
    // Close-on-exec from its creation, so that no program the client starts holds the game connection.
    const int fd = ::socket(address.protocol().family(), SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) co_return std::unexpected(io_error({errno, std::system_category()}));
    std::error_code assign_ec;
    socket.assign(address.protocol(), fd, assign_ec);
    if (assign_ec) {
        ::close(fd);
        co_return std::unexpected(io_error(assign_ec));
    }
    auto [ec] = co_await socket.async_connect(address, no_throw);
    if (ec) co_return std::unexpected(io_error(ec));
    std::error_code nodelay_ec;
    socket.set_option(asio::ip::tcp::no_delay(true), nodelay_ec);
    if (nodelay_ec) co_return std::unexpected(io_error(nodelay_ec));
    spdlog::debug("connected addr={}:{}", address.address().to_string(), address.port());
    co_return Connection(std::move(socket));
}

asio::awaitable<Result<void>> Connection::send(std::span<const std::uint8_t> message) {
    auto body = frame_body(message, m_frames);
    if (!body) co_return std::unexpected(body.error());
    const std::array<std::uint8_t, 2> header{static_cast<std::uint8_t>(body->size()),
                                             static_cast<std::uint8_t>(body->size() >> 8)};
    if (auto r = co_await write_all(m_socket, header); !r) co_return r;
    co_return co_await write_all(m_socket, *body);
}

asio::awaitable<Result<void>> Connection::fill_to(std::size_t n) {
    std::array<std::uint8_t, 4096> scratch{};
    while (m_buffer.size() < n) {
        auto [ec, got] = co_await m_socket.async_read_some(asio::buffer(scratch), no_throw);
        // Keep what arrived before looking at the error: these bytes belong to the next frame.
        m_buffer.insert(m_buffer.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(got));
        if (co_await abandoned()) co_return std::unexpected(ProtocolError::io("receive abandoned"));
        if (ec == asio::error::eof) co_return std::unexpected(ProtocolError::connection_closed());
        if (ec) co_return std::unexpected(io_error(ec));
        if (got == 0) co_return std::unexpected(ProtocolError::connection_closed());
    }
    co_return Result<void>{};
}

bool Connection::frame_buffered() const {
    return m_buffer.size() >= 2 && m_buffer.size() - 2 >= announced_length(m_buffer);
}

asio::awaitable<Result<Bytes>> Connection::recv() { co_return take_awaited(co_await await_frame()); }

asio::awaitable<Result<void>> Connection::await_frame() {
    if (auto r = co_await fill_to(2); !r) co_return r;
    co_return co_await fill_to(2 + announced_length(m_buffer));
}

Result<Bytes> Connection::take_awaited(const Result<void>& awaited) {
    if (!awaited) return std::unexpected(awaited.error());
    return take_frame();
}

Result<Bytes> Connection::take_frame() {
    if (!frame_buffered()) return std::unexpected(ProtocolError::io("no whole frame buffered"));
    const std::size_t length = announced_length(m_buffer);
    Bytes body(m_buffer.begin() + 2, m_buffer.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    return unframe_body(std::move(body), m_frames);
}

}  // namespace kemu::protocol
