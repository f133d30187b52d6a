#pragma once
// Frames without a socket: what the connection writes for one message and how it reads one
// received body back into a message. Kept apart so the rules can be checked byte by byte.

#include <cstdint>
#include <optional>
#include <span>

#include "protocol/crypto.hpp"
#include "protocol/message.hpp"

namespace kemu::protocol {

struct FrameSettings {
    std::optional<SessionKey> key;  // absent until a login exchange has sent it
    bool checksum = true;           // on for every connection; nothing turns it off
};

// The largest body a frame's u16 length can carry; also the largest message.
inline constexpr std::size_t max_frame_body = 0xFFFF;

// The frame body (without its two length bytes) for one message, or TooLarge; the checksum is over
// the content, the content enciphered when a key is set.
Result<Bytes> frame_body(std::span<const std::uint8_t> message, const FrameSettings& settings);

// The message inside one received body. The checksum is checked and stripped only when a key is
// set too; without a key the body is the message, whatever its first bytes hold.
Result<Bytes> unframe_body(Bytes body, const FrameSettings& settings);

}  // namespace kemu::protocol
