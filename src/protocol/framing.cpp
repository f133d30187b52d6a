/*
 * Wraps one message as a frame body and takes a received body apart again, keeping no state
 * between calls. With a key, the content is a little-endian length and the message, enciphered
 * together. The checksum covers the enciphered bytes, so writing enciphers first and sums last,
 * while reading compares the sum before it deciphers.
 */
#include "protocol/framing.hpp"

namespace kemu::protocol {
namespace {

// Indexes without a check, so the caller must first make sure that four bytes are there.
std::uint32_t load_u32_le(std::span<const std::uint8_t> b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
}

}  // namespace

Result<Bytes> frame_body(std::span<const std::uint8_t> message, const FrameSettings& settings) {
    if (message.size() > max_frame_body) return std::unexpected(ProtocolError::too_large(message.size()));
    const std::size_t prefix = settings.checksum ? 4 : 0;
    Bytes body;
    // One allocation for the whole frame: the checksum's room, the length and the message.
    body.reserve(prefix + 2 + message.size());
    body.resize(prefix);
    if (settings.key) {
        // The message's own length goes in front so that the reader can drop whatever follows the
        // message after deciphering.
        body.push_back(static_cast<std::uint8_t>(message.size()));
        body.push_back(static_cast<std::uint8_t>(message.size() >> 8));
    }
    body.insert(body.end(), message.begin(), message.end());
    if (settings.key) {
        // Encipher the content in place behind the checksum's room.
        Bytes content(body.begin() + static_cast<std::ptrdiff_t>(prefix), body.end());
        xtea_encrypt(content, xtea_key(*settings.key));
        body.resize(prefix);
        body.insert(body.end(), content.begin(), content.end());
    }
    // Checked again because the additions count too: a 65535-byte message with two length bytes
    // and four of checksum already makes 65541.
    if (body.size() > max_frame_body) return std::unexpected(ProtocolError::too_large(body.size()));
    if (settings.checksum) {
        const std::uint32_t sum = adler32(std::span<const std::uint8_t>(body).subspan(prefix));
        for (int i = 0; i < 4; ++i) body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sum >> (8 * i));
    }
    return body;
}

Result<Bytes> unframe_body(Bytes body, const FrameSettings& settings) {
    if (!settings.key) return body;
    std::size_t start = 0;
    if (settings.checksum) {
        if (body.size() < 4) return std::unexpected(ProtocolError::truncated());
        const std::uint32_t got = load_u32_le(body);
        const std::uint32_t expected = adler32(std::span<const std::uint8_t>(body).subspan(4));
        if (got != expected) return std::unexpected(ProtocolError::bad_checksum(expected, got));
        start = 4;
    }
    std::span<std::uint8_t> content = std::span<std::uint8_t>(body).subspan(start);
    if (!xtea_decrypt(content, xtea_key(*settings.key)) || content.size() < 2)
        return std::unexpected(ProtocolError::truncated());
    // Deciphered content 03 00 41 42 43 00 00 00 gives length 3 and returns 41 42 43. A length of
    // 7 would exceed the six bytes left and counts as truncated.
    const std::size_t length = std::size_t{content[0]} | std::size_t{content[1]} << 8;
    if (length > content.size() - 2) return std::unexpected(ProtocolError::truncated());
    return Bytes(content.begin() + 2, content.begin() + 2 + static_cast<std::ptrdiff_t>(length));
}

}  // namespace kemu::protocol
