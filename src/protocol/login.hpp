#pragma once
// The login-server exchange's packet and answer: the account's credentials and a fresh session key
// go out inside the RSA block; the answer is a refusal or the account's character list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/secret.hpp"
#include "protocol/crypto.hpp"
#include "protocol/error.hpp"
#include "protocol/message.hpp"

namespace kemu::protocol {

// The client identifier both login requests carry as their extended data: "VAND1:7".
std::string login_extended_data();

}  // namespace kemu::protocol

namespace kemu::protocol::login {

struct LoginRequest {
    base::Secret password;
    std::string extended_data;
    SessionKey key{};
    std::uint32_t account = 0;
    std::uint16_t client_os = 2;           // written first
    std::uint16_t protocol_version = 792;  // written second
    // The server's public key; the compiled-in one unless a setting names another.
    Rsa rsa = Rsa::thornmere();
};

struct Character {
    std::string name;
    std::string world;
    std::optional<std::string> extra;  // carried unchanged into the game-server login
    std::uint32_t ip = 0;              // as read (little-endian): wire byte 0 is the first number
    std::uint16_t port = 0;
    bool operator==(const Character&) const = default;
};

// "a.b.c.d" with the first wire byte first.
std::string dotted_address(std::uint32_t ip);

struct CharacterList {
    std::vector<Character> characters;
    std::optional<std::string> motd;
    std::uint16_t premium_days = 0;
    bool operator==(const CharacterList&) const = default;
};

struct LoginError {
    enum class Kind : std::uint8_t { Protocol, Rejected, Malformed, TimedOut };

    Kind kind = Kind::Protocol;
    ProtocolError protocol;   // Protocol
    std::string text;         // Rejected: the server's text
    std::uint8_t opcode = 0;  // Malformed

    static LoginError from(ProtocolError e) { return {Kind::Protocol, std::move(e), {}, 0}; }
    static LoginError rejected(std::string text) { return {Kind::Rejected, {}, std::move(text), 0}; }
    static LoginError malformed(std::uint8_t opcode) { return {Kind::Malformed, {}, {}, opcode}; }
    static LoginError timed_out() { return {Kind::TimedOut, {}, {}, 0}; }
    bool operator==(const LoginError&) const = default;
};

// The display text, sent to the UI in the login-failed event.
std::string to_string(const LoginError& e);

// The 273-byte login packet. A password and identifier that do not fit the RSA block are refused
// as TooLarge with the bytes the block would need, rather than sent cut short.
std::expected<Bytes, LoginError> build_login_packet(const LoginRequest& request, const Rsa& rsa);

// The answer frame's payload: messages of the day, then the list; or a refusal.
std::expected<CharacterList, LoginError> parse_character_list(InputMessage& message);

}  // namespace kemu::protocol::login

template <>
struct fmt::formatter<kemu::protocol::login::LoginRequest> : fmt::formatter<std::string_view> {
    template <typename Ctx>
    auto format(const kemu::protocol::login::LoginRequest& r, Ctx& ctx) const {
        return fmt::format_to(ctx.out(), "LoginRequest{{account={} password={} extended_data={}}}", r.account,
                              r.password, r.extended_data);
    }
};
