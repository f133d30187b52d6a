#pragma once
// The wire error shared by the message readers, the connection and both login exchanges.

#include <cstdint>
#include <string>

namespace kemu::protocol {

struct ProtocolError {
    enum class Kind : std::uint8_t { Io, ConnectionClosed, TooLarge, Truncated, BadChecksum };

    Kind kind = Kind::Truncated;
    std::string io_text;          // Io: the operating system's own text
    std::uint64_t size = 0;       // TooLarge: the byte count that did not fit
    std::uint32_t expected = 0;   // BadChecksum: the Adler-32 computed over the received bytes
    std::uint32_t got = 0;        // BadChecksum: the value the frame carried

    static ProtocolError io(std::string text) { return {Kind::Io, std::move(text), 0, 0, 0}; }
    static ProtocolError connection_closed() { return {Kind::ConnectionClosed, {}, 0, 0, 0}; }
    static ProtocolError too_large(std::uint64_t bytes) { return {Kind::TooLarge, {}, bytes, 0, 0}; }
    static ProtocolError truncated() { return {Kind::Truncated, {}, 0, 0, 0}; }
    static ProtocolError bad_checksum(std::uint32_t expected, std::uint32_t got) {
        return {Kind::BadChecksum, {}, 0, expected, got};
    }

    bool operator==(const ProtocolError&) const = default;
};

// The display text: "message truncated", "bad frame checksum: expected 0x00001a2b, got 0x00000000", ...
std::string to_string(const ProtocolError& e);

}  // namespace kemu::protocol
