#pragma once
// The one bounds-checked reader and writer shared by every binary format: protocol messages,
// type and sprite files, minimap and records. All multi-byte values are little-endian.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kemu::base {

// A read that did not fit: where it started and how many bytes it wanted.
struct ReadError {
    std::size_t offset = 0;
    std::size_t wanted = 0;
    bool operator==(const ReadError&) const = default;
};

template <typename T>
using ReadResult = std::expected<T, ReadError>;

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}

    // The fixed-width reads are defined here so that a decoder's reads inline into it: a read costs a
    // bounds check and a load.
    ReadResult<std::uint8_t> u8() { return read_le<std::uint8_t>(); }
    ReadResult<std::uint16_t> u16() { return read_le<std::uint16_t>(); }
    ReadResult<std::uint32_t> u32() { return read_le<std::uint32_t>(); }
    ReadResult<std::uint64_t> u64() { return read_le<std::uint64_t>(); }
    ReadResult<std::int8_t> i8() { return read_le<std::int8_t>(); }
    // The next u16 without moving past it.
    ReadResult<std::uint16_t> peek_u16() const {
        if (remaining() < 2) return std::unexpected(ReadError{m_pos, 2});
        return static_cast<std::uint16_t>(m_data[m_pos] | m_data[m_pos + 1] << 8);
    }
    // The next n bytes, viewed in place.
    ReadResult<std::span<const std::uint8_t>> bytes(std::size_t n);
    ReadResult<void> skip(std::size_t n) {
        if (remaining() < n) return std::unexpected(ReadError{m_pos, n});
        m_pos += n;
        return {};
    }
    // Moves to an absolute offset; an offset past the end fails and leaves the position.
    ReadResult<void> seek(std::size_t offset);

    std::size_t position() const { return m_pos; }
    std::size_t size() const { return m_data.size(); }
    std::size_t remaining() const { return m_data.size() - m_pos; }
    bool at_end() const { return m_pos == m_data.size(); }
    std::span<const std::uint8_t> rest() const { return m_data.subspan(m_pos); }
    std::span<const std::uint8_t> data() const { return m_data; }

private:
    template <typename T>
    ReadResult<T> read_le() {
        if (remaining() < sizeof(T)) return std::unexpected(ReadError{m_pos, sizeof(T)});
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t{m_data[m_pos + i]} << (8 * i);
        m_pos += sizeof(T);
        return static_cast<T>(v);
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

// A write whose length prefix cannot hold the value (DECISIONS: never a wrapped length).
struct LengthOverflow {
    std::size_t length = 0;
    std::size_t limit = 0;
    bool operator==(const LengthOverflow&) const = default;
};

class ByteWriter {
public:
    ByteWriter() = default;
    // Room for `capacity` bytes up front: a writer that knows its size never moves what it wrote.
    explicit ByteWriter(std::size_t capacity) { m_buf.reserve(capacity); }

    void u8(std::uint8_t v) { m_buf.push_back(v); }
    void u16(std::uint16_t v) { put_le(v, 2); }
    void u32(std::uint32_t v) { put_le(v, 4); }
    void u64(std::uint64_t v) { put_le(v, 8); }
    void bytes(std::span<const std::uint8_t> data) { m_buf.insert(m_buf.end(), data.begin(), data.end()); }
    void bytes(std::string_view data) { m_buf.insert(m_buf.end(), data.begin(), data.end()); }
    // A u16 length followed by the bytes; longer than 65535 bytes is refused and nothing is written.
    std::expected<void, LengthOverflow> string_u16(std::string_view s);
    // Overwrites four bytes already written (an offset filled in afterwards).
    void patch_u32(std::size_t offset, std::uint32_t v);

    std::size_t size() const { return m_buf.size(); }
    const std::vector<std::uint8_t>& data() const { return m_buf; }
    std::vector<std::uint8_t> take() { return std::move(m_buf); }

private:
    void put_le(std::uint64_t v, int width);
    std::vector<std::uint8_t> m_buf;
};

}  // namespace kemu::base
