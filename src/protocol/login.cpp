/*
 * Builds the encrypted login request and reads the server's answer to it. The secret fields go
 * into one fixed-size block, which is encrypted and appended to a clear prefix; the answer is a
 * run of opcode sections that ends at the character list or at a refusal. Both directions report
 * failure as a LoginError, which to_string turns into display text.
 */
#include "protocol/login.hpp"

#include "base/try.hpp"

namespace kemu::protocol {

std::string login_extended_data() { return "VAND1:7"; }

}  // namespace kemu::protocol

namespace kemu::protocol::login {
namespace {

// Only a shortfall can fail a read here; it is the answer's fault, not the connection's.
LoginError wrap(ProtocolError e) { return LoginError::from(std::move(e)); }

}  // namespace

std::string dotted_address(std::uint32_t ip) {
    return fmt::format("{}.{}.{}.{}", ip & 0xFF, (ip >> 8) & 0xFF, (ip >> 16) & 0xFF, ip >> 24);
}

std::string to_string(const LoginError& e) {
    switch (e.kind) {
        case LoginError::Kind::Protocol: return protocol::to_string(e.protocol);
        case LoginError::Kind::Rejected: return "login rejected: " + e.text;
        case LoginError::Kind::Malformed: return fmt::format("malformed login response (opcode 0x{:02x})", e.opcode);
        case LoginError::Kind::TimedOut:
            return "Connection timed out. Either your network is failing or the server is offline.";
    }
    return {};
}

std::expected<Bytes, LoginError> build_login_packet(const LoginRequest& request, const Rsa& rsa) {
    const std::string& password = request.password.expose();
    // Must match the fields written below; each 2 is a string's length count. A 10-byte password
    // with a 7-byte identifier needs 1 + 16 + 4 + 2 + 10 + 2 + 7 = 42 bytes.
    const std::size_t needed = 1 + 16 + 4 + 2 + password.size() + 2 + request.extended_data.size();
    if (needed > Rsa::Block{}.size()) return std::unexpected(wrap(ProtocolError::too_large(needed)));

    OutputMessage block(Rsa::Block{}.size());
    block.add_u8(0x00);
    block.add_bytes(request.key);
    block.add_u32(request.account);
    KEMU_TRY_MAP(block.add_string(password), wrap);
    KEMU_TRY_MAP(block.add_string(request.extended_data), wrap);
    Rsa::Block plain{};
    // The size check above keeps this copy inside the block; the bytes after the last field stay
    // zero.
    std::copy(block.data().begin(), block.data().end(), plain.begin());

    OutputMessage packet(1 + 2 + 2 + 12 + Rsa::Block{}.size());
    packet.add_u8(0x01);
    packet.add_u16(request.client_os);
    packet.add_u16(request.protocol_version);
    for (int i = 0; i < 12; ++i) packet.add_u8(0x00);
    // Encrypts with the `rsa` argument; request.rsa is not read here.
    packet.add_bytes(rsa.encrypt(plain));
    return packet.take();
}

std::expected<CharacterList, LoginError> parse_character_list(InputMessage& message) {
    CharacterList list;
    for (;;) {
        // An answer that ends before a list or a refusal fails at this read, even after a complete
        // message of the day.
        const std::uint8_t opcode = KEMU_TRY_MAP(message.get_u8(), wrap);
        switch (opcode) {
            // The break leaves only the switch, so the loop reads the next section; a later
            // message replaces an earlier one.
            case 0x14: list.motd = KEMU_TRY_MAP(message.get_string(), wrap); break;
            case 0x0A:
            case 0x0B: return std::unexpected(LoginError::rejected(KEMU_TRY_MAP(message.get_string(), wrap)));
            case 0x64: {
                const std::uint8_t count = KEMU_TRY_MAP(message.get_u8(), wrap);
                for (std::uint8_t i = 0; i < count; ++i) {
                    Character c;
                    c.name = KEMU_TRY_MAP(message.get_string(), wrap);
                    c.world = KEMU_TRY_MAP(message.get_string(), wrap);
                    c.ip = KEMU_TRY_MAP(message.get_u32(), wrap);
                    c.port = KEMU_TRY_MAP(message.get_u16(), wrap);
                    list.characters.push_back(std::move(c));
                }
                list.premium_days = KEMU_TRY_MAP(message.get_u16(), wrap);
                // The trailing section may be absent, and then every `extra` stays empty.
                if (message.at_end()) return list;
                // The trailing section gives extra texts to the first entries, in order.
                const std::uint8_t extras = KEMU_TRY_MAP(message.get_u8(), wrap);
                // With 2 characters and a count of 3, two texts are read and the third stays
                // unread.
                for (std::size_t i = 0; i < extras && i < list.characters.size(); ++i)
                    list.characters[i].extra = KEMU_TRY_MAP(message.get_string(), wrap);
                return list;
            }
            // An unknown section carries no length to skip by, so reading cannot go on past it.
            default: return std::unexpected(LoginError::malformed(opcode));
        }
    }
}

}  // namespace kemu::protocol::login
