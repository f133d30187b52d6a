/*
 * Turns a wire error into one line of text, reading just the fields that its kind fills.
 */
#include "protocol/error.hpp"

#include <fmt/format.h>

namespace kemu::protocol {

std::string to_string(const ProtocolError& e) {
    switch (e.kind) {
        case ProtocolError::Kind::Io: return "io error: " + e.io_text;
        case ProtocolError::Kind::ConnectionClosed: return "connection closed";
        case ProtocolError::Kind::TooLarge: return fmt::format("message too large: {} bytes", e.size);
        case ProtocolError::Kind::Truncated: return "message truncated";
        case ProtocolError::Kind::BadChecksum:
            return fmt::format("bad frame checksum: expected 0x{:08x}, got 0x{:08x}", e.expected, e.got);
    }
    // Reached only when kind holds a value outside the enumerators, since each case above returns.
    return "message truncated";
}

}  // namespace kemu::protocol
