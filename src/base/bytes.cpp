/*
 * Bounds are checked before the reader's position or the writer's buffer changes, so a refused
 * read, seek or string leaves both as they were.
 */
#include "base/bytes.hpp"

#include <cassert>

namespace kemu::base {

ReadResult<std::span<const std::uint8_t>> ByteReader::bytes(std::size_t n) {
    if (remaining() < n) return std::unexpected(ReadError{m_pos, n});
    auto view = m_data.subspan(m_pos, n);
    m_pos += n;
    return view;
}

ReadResult<void> ByteReader::seek(std::size_t offset) {
    // An offset equal to the size is accepted and leaves nothing remaining.
    if (offset > m_data.size()) return std::unexpected(ReadError{offset, 0});
    m_pos = offset;
    return {};
}

std::expected<void, LengthOverflow> ByteWriter::string_u16(std::string_view s) {
    // Tested before the cast, which would turn 65536 into a length of 0.
    if (s.size() > 0xFFFF) return std::unexpected(LengthOverflow{s.size(), 0xFFFF});
    u16(static_cast<std::uint16_t>(s.size()));
    bytes(s);
    return {};
}

void ByteWriter::patch_u32(std::size_t offset, std::uint32_t v) {
    // Subtracting after the first test cannot wrap, as offset + 4 could.
    assert(offset <= m_buf.size() && m_buf.size() - offset >= 4);
    for (int i = 0; i < 4; ++i) m_buf[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void ByteWriter::put_le(std::uint64_t v, int width) {
    // Lowest byte first: 0x1234 with width 2 appends 0x34, then 0x12.
    for (int i = 0; i < width; ++i) m_buf.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace kemu::base
