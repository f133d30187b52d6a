/*
 * Holds the parts of message reading and writing that are not inlined: copying a message, and
 * strings framed by a byte count. Both string reads go through counted_bytes and differ only in
 * whether they decode the bytes.
 */
#include "protocol/message.hpp"

#include "base/text.hpp"

namespace kemu::protocol {

InputMessage::InputMessage(const InputMessage& other) : m_owned(other.m_owned), m_reader(other.m_reader) {
    // A copy of an owning message reads its own copy of the bytes, at the same position.
    if (!m_owned.empty()) {
        // The copied reader still points into the other message's buffer, so it is rebuilt at
        // position 0 and moved forward. A view skips this and goes on sharing its bytes.
        m_reader = base::ByteReader(m_owned);
        (void)m_reader.skip(other.pos());
    }
}

InputMessage& InputMessage::operator=(const InputMessage& other) {
    // The temporary is moved in, which keeps its buffer and so its reader valid.
    if (this != &other) *this = InputMessage(other);
    return *this;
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
