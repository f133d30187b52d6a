#pragma once
// The game-server login's packet and answer: the character name, the credentials, the client
// identifier and the entry's extra text go out in the RSA block; the answer is the login success,
// a refusal or a place in the waiting list. The answer may span frames: callers accumulate the
// frames and parse again from the first byte until a decision is reached.

#include <cstdint>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/secret.hpp"
#include "protocol/crypto.hpp"
#include "protocol/error.hpp"
#include "protocol/message.hpp"

namespace kemu::protocol::game_login {

struct GameLoginRequest {
    std::string name;
    base::Secret password;
    std::string extended_data;
    std::optional<std::string> extra;  // the chosen character-list entry's extra text
    SessionKey key{};
    std::uint32_t account = 0;
    std::uint16_t client_os = 11;          // written first
    std::uint16_t protocol_version = 792;  // written second
    Rsa rsa = Rsa::thornmere();
};

struct GameLogin {
    std::uint32_t player_id = 0;
    bool can_report_bugs = false;
    bool is_gm = false;
    bool operator==(const GameLogin&) const = default;
};

struct GameLoginError {
    enum class Kind : std::uint8_t { Protocol, Rejected, CredentialsTooLong, Malformed, NoSuccess, TimedOut, WaitingList };

    Kind kind = Kind::Protocol;
    ProtocolError protocol;    // Protocol
    std::string text;          // Rejected, WaitingList
    std::uint64_t count = 0;   // CredentialsTooLong: bytes needed; NoSuccess: frames read
    std::uint8_t opcode = 0;   // Malformed
    std::uint8_t seconds = 0;  // WaitingList: when to try again

    static GameLoginError from(ProtocolError e) { return {Kind::Protocol, std::move(e), {}, 0, 0, 0}; }
    static GameLoginError rejected(std::string t) { return {Kind::Rejected, {}, std::move(t), 0, 0, 0}; }
    static GameLoginError credentials_too_long(std::uint64_t n) { return {Kind::CredentialsTooLong, {}, {}, n, 0, 0}; }
    static GameLoginError malformed(std::uint8_t op) { return {Kind::Malformed, {}, {}, 0, op, 0}; }
    static GameLoginError no_success(std::uint32_t frames) { return {Kind::NoSuccess, {}, {}, frames, 0, 0}; }
    static GameLoginError timed_out() { return {Kind::TimedOut, {}, {}, 0, 0, 0}; }
    static GameLoginError waiting_list(std::string t, std::uint8_t s) {
        return {Kind::WaitingList, {}, std::move(t), 0, 0, s};
    }
    bool operator==(const GameLoginError&) const = default;
};

std::string to_string(const GameLoginError& e);

// The 256-byte plain block, or CredentialsTooLong with the bytes it would need.
std::expected<Rsa::Block, GameLoginError> credentials_block(const GameLoginRequest& request);
// The 261-byte packet: 0x0A, the two header numbers, the enciphered block.
std::expected<Bytes, GameLoginError> build_game_login_packet(const GameLoginRequest& request, const Rsa& rsa);

// The login success; nothing yet (the bytes ended before a deciding message was whole: read
// another frame and parse the joined bytes again); or the refusal. On success the message's
// position stands after the success message, at the session's first messages.
using GameLoginAnswer = std::expected<std::optional<GameLogin>, GameLoginError>;
GameLoginAnswer parse_game_login(InputMessage& message);

}  // namespace kemu::protocol::game_login

template <>
struct fmt::formatter<kemu::protocol::game_login::GameLoginRequest> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(const kemu::protocol::game_login::GameLoginRequest& r, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "GameLoginRequest{{account={} name={} password={} extended_data={}}}",
                              r.account, r.name, r.password, r.extended_data);
    }
};
