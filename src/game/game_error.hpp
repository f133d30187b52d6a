#pragma once
// The failure of one server message. After it the rest of the message's frame cannot be delimited
// and is dropped; the session goes on.

#include <cstdint>
#include <string>

#include "protocol/error.hpp"

namespace kemu::game {

struct GameError {
    enum class Kind : std::uint8_t {
        Protocol,         // the body ended early (or another wire error)
        UnhandledOpcode,  // an opcode outside the dispatch table
    };

    Kind kind = Kind::Protocol;
    protocol::ProtocolError protocol;  // Protocol
    std::uint8_t opcode = 0;           // UnhandledOpcode
    // Always 0 from the dispatcher; the frame handler reports where the message stood.
    std::uint64_t offset = 0;

    static GameError from_protocol(protocol::ProtocolError e) { return {Kind::Protocol, std::move(e), 0, 0}; }
    static GameError unhandled_opcode(std::uint8_t opcode) { return {Kind::UnhandledOpcode, {}, opcode, 0}; }

    bool operator==(const GameError&) const = default;
};

// "message truncated" (a protocol error's own text), "unhandled opcode 0x0c at offset 0".
std::string to_string(const GameError& e);

}  // namespace kemu::game
