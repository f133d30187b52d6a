/*
 * Builds the game-login packet and reads the server's answer from the bytes received so far.
 * Building measures the credentials first, lays them out in a fixed block, and puts the enciphered
 * block behind a clear header. Parsing walks message by message until one decides the login;
 * running out of bytes is reported as undecided, not as an error.
 */
#include "protocol/game_login.hpp"

#include <algorithm>

namespace kemu::protocol::game_login {

std::string to_string(const GameLoginError& e) {
    using K = GameLoginError::Kind;
    // Each kind reads just the fields that its factory fills; the empty string at the end is for a
    // value outside the enum.
    switch (e.kind) {
        case K::Protocol: return protocol::to_string(e.protocol);
        case K::Rejected: return "game login rejected: " + e.text;
        case K::CredentialsTooLong:
            return fmt::format("game-login credentials need {} bytes and the RSA block holds 256", e.count);
        case K::Malformed: return fmt::format("malformed game-login response (opcode 0x{:02x})", e.opcode);
        case K::NoSuccess: return fmt::format("no login-success within {} frames", e.count);
        case K::TimedOut: return "Connection timed out. Either your network is failing or the server is offline.";
        case K::WaitingList: return e.text;
    }
    return {};
}

std::expected<Rsa::Block, GameLoginError> credentials_block(const GameLoginRequest& request) {
    const std::string& password = request.password.expose();
    // The fixed part is 22 bytes: a zero, the 16-byte key, another zero and the account. Each
    // string adds two bytes for its count, so strings of 10, 8 and 20 bytes without extra text
    // need 22 + 12 + 10 + 22 = 66.
    std::uint64_t needed = 1 + 16 + 1 + 4;
    needed += 2 + std::uint64_t{request.name.size()};
    needed += 2 + std::uint64_t{password.size()};
    needed += 2 + std::uint64_t{request.extended_data.size()};
    if (request.extra) needed += 2 + std::uint64_t{request.extra->size()};
    // Zero-filled here, so the bytes behind the last string stay zero after the shorter output is
    // copied in.
    Rsa::Block block{};
    if (needed > block.size()) return std::unexpected(GameLoginError::credentials_too_long(needed));

    // Every string fits its count here: the whole block is at most 256 bytes.
    OutputMessage out(block.size());
    out.add_u8(0x00);
    out.add_bytes(request.key);
    out.add_u8(0x00);
    out.add_u32(request.account);
    (void)out.add_string(request.name);
    (void)out.add_string(password);
    (void)out.add_string(request.extended_data);
    if (request.extra) (void)out.add_string(*request.extra);
    std::copy(out.data().begin(), out.data().end(), block.begin());
    return block;
}

// Enciphers with the rsa argument; the request's own rsa member is not read here.
std::expected<Bytes, GameLoginError> build_game_login_packet(const GameLoginRequest& request, const Rsa& rsa) {
    auto block = credentials_block(request);
    if (!block) return std::unexpected(block.error());
    OutputMessage packet(1 + 2 + 2 + block->size());
    packet.add_u8(0x0A);
    packet.add_u16(request.client_os);
    packet.add_u16(request.protocol_version);
    packet.add_bytes(rsa.encrypt(*block));
    return packet.take();
}

GameLoginAnswer parse_game_login(InputMessage& message) {
    // A shortfall anywhere means the deciding message has not fully arrived yet.
    constexpr auto undecided = std::optional<GameLogin>{};
    while (!message.at_end()) {
        // The loop condition guarantees one byte, so the opcode is taken without a check.
        const std::uint8_t opcode = *message.get_u8();
        switch (opcode) {
            case 0x32: {
                // Skips a sub-opcode and a counted payload, then goes on to the next message,
                // since this one decides nothing.
                if (!message.get_u8() || !message.get_string_bytes()) return undecided;
                break;
            }
            case 0x0A: {
                GameLogin login;
                auto id = message.get_u32();
                if (!id || !message.get_bytes(2)) return undecided;
                auto flag = message.get_u8();
                if (!flag) return undecided;
                login.player_id = *id;
                login.can_report_bugs = *flag != 0;
                // The optional follower 0x0B and its 32 bytes mark a game master.
                if (!message.at_end() && message.data()[message.pos()] == 0x0B) {
                    // 33 covers the 0x0B marker, which was only peeked at, and the 32 bytes behind
                    // it.
                    if (!message.get_bytes(33)) return undecided;
                    login.is_gm = true;
                }
                return login;
            }
            case 0x14: {
                auto text = message.get_string();
                if (!text) return undecided;
                return std::unexpected(GameLoginError::rejected(std::move(*text)));
            }
            case 0x16: {
                auto text = message.get_string();
                if (!text) return undecided;
                auto seconds = message.get_u8();
                if (!seconds) return undecided;
                return std::unexpected(GameLoginError::waiting_list(std::move(*text), *seconds));
            }
            // The length of an unknown message cannot be known, so parsing cannot step over it and
            // ends here.
            default: return std::unexpected(GameLoginError::malformed(opcode));
        }
    }
    // Reached on empty input or when skipped messages used up all the bytes.
    return undecided;
}

}  // namespace kemu::protocol::game_login
