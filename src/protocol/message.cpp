#include "protocol/message.hpp"

#include "base/text.hpp"

namespace kemu::protocol {

template <typename T>
Result<T> InputMessage::read(base::ReadResult<T> (base::ByteReader::*getter)()) {
    base::ByteReader r(m_data);
    (void)r.seek(m_pos);
    auto v = (r.*getter)();
    if (!v) return std::unexpected(ProtocolError::truncated());
    m_pos = r.position();
    return *v;
}

Result<std::uint8_t> InputMessage::get_u8() { return read(&base::ByteReader::u8); }
Result<std::uint16_t> InputMessage::get_u16() { return read(&base::ByteReader::u16); }
Result<std::uint32_t> InputMessage::get_u32() { return read(&base::ByteReader::u32); }
Result<std::uint64_t> InputMessage::get_u64() { return read(&base::ByteReader::u64); }

Result<std::uint16_t> InputMessage::peek_u16() const {
    base::ByteReader r(m_data);
    (void)r.seek(m_pos);
    auto v = r.u16();
    if (!v) return std::unexpected(ProtocolError::truncated());
    return *v;
}

Result<std::span<const std::uint8_t>> InputMessage::get_bytes(std::size_t n) {
    base::ByteReader r(m_data);
    (void)r.seek(m_pos);
    auto v = r.bytes(n);
    if (!v) return std::unexpected(ProtocolError::truncated());
    m_pos = r.position();
    return *v;
}

Result<std::span<const std::uint8_t>> InputMessage::counted_bytes() {
    auto len = get_u16();
    if (!len) return std::unexpected(len.error());
    return get_bytes(*len);
}

Result<std::string> InputMessage::get_string() {
    auto raw = counted_bytes();
    if (!raw) return std::unexpected(raw.error());
    return decode_utf8_lossy(*raw);
}

Result<Bytes> InputMessage::get_string_bytes() {
    auto raw = counted_bytes();
    if (!raw) return std::unexpected(raw.error());
    return Bytes(raw->begin(), raw->end());
}

Result<void> OutputMessage::add_string(std::string_view text) {
    if (auto r = m_writer.string_u16(text); !r) return std::unexpected(ProtocolError::too_large(text.size()));
    return {};
}

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
    return base::decode_utf8_lossy({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace kemu::protocol
