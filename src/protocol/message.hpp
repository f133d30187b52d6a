#pragma once
// Reading a received protocol message and writing an outgoing one. All numbers are little-endian;
// a string is a u16 byte count followed by that many bytes, no terminator.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/bytes.hpp"
#include "protocol/error.hpp"

namespace kemu::protocol {

template <typename T>
using Result = std::expected<T, ProtocolError>;

using Bytes = std::vector<std::uint8_t>;

// A forward-only cursor over one message's bytes (frame header and checksum already removed). Every
// shortfall is Truncated; a failed fixed-width read leaves the position where it was.
//
// A message either owns its bytes or views bytes that outlive it: the messages of a received frame are
// views into the one frame buffer, each with its own read position, so reading a frame copies nothing.
// The reads are defined here, over the base byte reader, so that they inline into the decoders.
class InputMessage {
public:
    explicit InputMessage(Bytes data) : m_owned(std::move(data)), m_reader(m_owned) {}
    // A view of `bytes`, which must outlive the message; read from position 0.
    static InputMessage view(std::span<const std::uint8_t> bytes) { return InputMessage(bytes); }

    InputMessage(const InputMessage& other);
    InputMessage& operator=(const InputMessage& other);
    // A moved vector keeps its buffer, so the reader's view stays valid.
    InputMessage(InputMessage&&) noexcept = default;
    InputMessage& operator=(InputMessage&&) noexcept = default;

    Result<std::uint8_t> get_u8() { return fixed(m_reader.u8()); }
    Result<std::uint16_t> get_u16() { return fixed(m_reader.u16()); }
    Result<std::uint32_t> get_u32() { return fixed(m_reader.u32()); }
    Result<std::uint64_t> get_u64() { return fixed(m_reader.u64()); }
    Result<std::uint16_t> peek_u16() const { return fixed(m_reader.peek_u16()); }
    Result<void> skip(std::size_t n) { return fixed(m_reader.skip(n)); }
    // A view into the message; valid while the viewed bytes live.
    Result<std::span<const std::uint8_t>> get_bytes(std::size_t n) { return fixed(m_reader.bytes(n)); }
    // Text decoded as UTF-8, each invalid sequence replaced by U+FFFD; fails only on length.
    // When the count was read but its bytes are missing, the position stays after the count.
    Result<std::string> get_string();
    // The same framing, the bytes unchanged (extended-opcode bodies).
    Result<Bytes> get_string_bytes();

    std::size_t pos() const { return m_reader.position(); }
    std::size_t size() const { return m_reader.size(); }
    std::size_t remaining() const { return m_reader.remaining(); }
    bool at_end() const { return m_reader.at_end(); }
    std::span<const std::uint8_t> data() const { return m_reader.data(); }
    // The unread bytes (handed on, e.g. the rest of a login-success frame).
    std::span<const std::uint8_t> rest() const { return m_reader.rest(); }

private:
    explicit InputMessage(std::span<const std::uint8_t> bytes) : m_reader(bytes) {}

    template <typename T>
    static Result<T> fixed(base::ReadResult<T> read) {
        if (!read) [[unlikely]] return std::unexpected(ProtocolError::truncated());
        if constexpr (!std::is_void_v<T>) return *read;
        else return {};
    }
    Result<std::span<const std::uint8_t>> counted_bytes();

    Bytes m_owned;  // empty for a view
    base::ByteReader m_reader;
};

// The growable body of an outgoing packet.
class OutputMessage {
public:
    OutputMessage() = default;
    // A packet whose size is known up front is written without growing its buffer.
    explicit OutputMessage(std::size_t capacity) : m_writer(capacity) {}

    void add_u8(std::uint8_t v) { m_writer.u8(v); }
    void add_u16(std::uint16_t v) { m_writer.u16(v); }
    void add_u32(std::uint32_t v) { m_writer.u32(v); }
    void add_u64(std::uint64_t v) { m_writer.u64(v); }
    void add_bytes(std::span<const std::uint8_t> b) { m_writer.bytes(b); }
    // A text of 65536 bytes or more does not fit its u16 count: it is refused as TooLarge and
    // nothing is written, never sent with a wrapped length.
    Result<void> add_string(std::string_view text);

    std::size_t size() const { return m_writer.size(); }
    const Bytes& data() const { return m_writer.data(); }
    Bytes take() { return m_writer.take(); }

private:
    base::ByteWriter m_writer;
};

// UTF-8 with every invalid sequence (each maximal invalid subpart) replaced by U+FFFD.
std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);

}  // namespace kemu::protocol
