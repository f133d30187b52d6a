/*
 * Stores the text of two session messages and steps over the bodies of the others. apply sorts the
 * opcodes: the two texts go straight into GameState, the unused bodies to skip_body, and anything
 * else is refused before a byte is read. A body that ends early is an error even when its content
 * would have been dropped.
 */
#include "game/opcodes/session.hpp"

#include "base/try.hpp"

namespace kemu::game::opcodes::session {

namespace {

// Reads a message whose content the client does not use, so that its bytes are consumed exactly.
protocol::Result<void> skip_body(std::uint8_t opcode, protocol::InputMessage& m) {
    switch (opcode) {
        case 0x0B: KEMU_TRY(m.get_bytes(32)); break;
        case 0x16:
            KEMU_TRY(m.get_string());
            KEMU_TRY(m.get_u8());
            break;
        case 0x1F:
        case 0x92:
            KEMU_TRY(m.get_u32());
            KEMU_TRY(m.get_u8());
            break;
        // The count is in entries of 2 bytes, not in bytes: n = 3 skips 2 + 6 = 8 bytes in all.
        case 0x43: {
            const std::uint16_t n = KEMU_TRY(m.get_u16());
            for (std::uint16_t i = 0; i < n; ++i) KEMU_TRY(m.get_bytes(2));
            break;
        }
        case 0x87: {
            const std::uint8_t n = KEMU_TRY(m.get_u8());
            for (std::uint8_t i = 0; i < n; ++i) KEMU_TRY(m.get_u32());
            break;
        }
        case 0xB6: KEMU_TRY(m.get_u16()); break;
        case 0xDC: KEMU_TRY(m.get_u8()); break;
        case 0xDD:
            KEMU_TRY(m.get_u16());
            KEMU_TRY(m.get_u16());
            KEMU_TRY(m.get_u8());
            KEMU_TRY(m.get_u8());
            KEMU_TRY(m.get_string());
            break;
        // Succeeds without reading anything, so each opcode that apply sends here needs its own
        // case above.
        default: break;
    }
    return {};
}

}  // namespace

DecodeResult apply(std::uint8_t opcode, protocol::InputMessage& message, const dat::Things&, CreatureNames&,
                   GameState& state) {
    switch (opcode) {
        case 0x14:
            // A failed read returns before the assignment, which leaves the earlier text in place.
            state.session_end_text = KEMU_TRY_MAP(message.get_string(), GameError::from_protocol);
            return {};
        case 0x15:
            state.notice_text = KEMU_TRY_MAP(message.get_string(), GameError::from_protocol);
            return {};
        case 0x0B:
        case 0x16:
        case 0x1F:
        case 0x43:
        case 0x87:
        case 0x92:
        case 0xB6:
        case 0xDC:
        case 0xDD: KEMU_TRY_MAP(skip_body(opcode, message), GameError::from_protocol); return {};
        default: return std::unexpected(GameError::unhandled_opcode(opcode));
    }
}

}  // namespace kemu::game::opcodes::session
