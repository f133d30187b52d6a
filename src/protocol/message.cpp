#include "protocol/message.hpp"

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

namespace {

// Bytes of the longest prefix at i that can still start a valid sequence (at least 1), and whether
// it completes one. Follows the Unicode "maximal subpart" rule so that one bad byte costs one U+FFFD.
struct Scan {
    std::size_t length;
    bool valid;
};

Scan scan_sequence(std::span<const std::uint8_t> s, std::size_t i) {
    const std::uint8_t lead = s[i];
    if (lead < 0x80) return {1, true};
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) lo = 0xA0;  // overlong
        if (lead == 0xED) hi = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) lo = 0x90;  // overlong
        if (lead == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return {1, false};
    }
    std::size_t k = 1;
    for (; k < len; ++k) {
        if (i + k >= s.size()) return {k, false};
        const std::uint8_t c = s[i + k];
        const std::uint8_t min = k == 1 ? lo : 0x80;
        const std::uint8_t max = k == 1 ? hi : 0xBF;
        if (c < min || c > max) return {k, false};
    }
    return {len, true};
}

}  // namespace

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const Scan scan = scan_sequence(bytes, i);
        if (scan.valid)
            out.append(reinterpret_cast<const char*>(bytes.data() + i), scan.length);
        else
            out.append("\xEF\xBF\xBD");
        i += scan.length;
    }
    return out;
}

}  // namespace kemu::protocol
