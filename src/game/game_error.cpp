/*
 * Turns the failure of a message into text, reading only the fields that belong to the error's
 * kind.
 */
#include "game/game_error.hpp"

#include <fmt/format.h>

namespace kemu::game {

std::string to_string(const GameError& e) {
    switch (e.kind) {
        case GameError::Kind::Protocol: return protocol::to_string(e.protocol);
        case GameError::Kind::UnhandledOpcode:
            return fmt::format("unhandled opcode 0x{:02x} at offset {}", e.opcode, e.offset);
    }
    return {};
}

}  // namespace kemu::game
