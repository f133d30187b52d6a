/*
 * Checks the game login packet byte by byte and the parser that reads the server's answer. On the
 * way out, the credentials block is built, encrypted, and recovered with the test server's private
 * key to compare its fields. On the way in, the parser is given whole, cut and unknown messages,
 * and must tell a decision from a need for more bytes. Error texts are pinned as well, since they
 * are what gets shown.
 */
#include "protocol/game_login.hpp"

#include <gtest/gtest.h>

#include "support/wire_bytes.hpp"

#include "testserver/server_key.hpp"

namespace kemu::protocol::game_login {
namespace {

using vandel::testing::cat;

Bytes str(std::string_view s) { return vandel::testing::counted(s); }

// An empty extra leaves the field out altogether, count included, which the size sums below rely
// on.
GameLoginRequest request_with(std::string name, std::string password, std::optional<std::string> extra) {
    GameLoginRequest r;
    r.name = std::move(name);
    r.password = base::Secret(std::move(password));
    r.extended_data = "VAND1:7";
    r.extra = std::move(extra);
    // Four different bytes, so a wrong byte order shows; the block must hold them as 0D 0C 0B 0A.
    r.account = 0x0A0B0C0D;
    for (std::uint8_t i = 0; i < 16; ++i) r.key[i] = i;
    return r;
}

TEST(GameLoginPacket, BlockAndPacketLayout) {
    const auto request = request_with("Aldric", "qorv", "w1");
    const Bytes packet = build_game_login_packet(request, request.rsa).value();
    // Five bytes in the clear and the 256-byte RSA block.
    ASSERT_EQ(packet.size(), 261u);
    // After the first byte come two little-endian u16 values: 0B 00 is 11 and 18 03 is 792, the
    // same numbers the server reports in the exchange tests.
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 5), (Bytes{0x0A, 0x0B, 0x00, 0x18, 0x03}));
    const auto plain = testserver::ServerKey::load().decrypt(std::span(packet).subspan(5)).value();
    // The leading zero keeps the block, taken as a number, below the RSA modulus. The session key
    // follows, then a zero byte and the account, then the four counted strings. Together they take
    // 49 bytes, and the rest must be zero.
    const Bytes fields = cat({{0x00}, Bytes(request.key.begin(), request.key.end()), {0x00, 0x0D, 0x0C, 0x0B, 0x0A},
                              str("Aldric"), str("qorv"), str("VAND1:7"), str("w1")});
    EXPECT_TRUE(std::equal(fields.begin(), fields.end(), plain.begin()));
    EXPECT_TRUE(std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(fields.size()), plain.end(),
                            [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(credentials_block(request).value(), plain);
}

TEST(GameLoginPacket, CredentialsMustFitTheBlock) {
    // Fixed part: 1 + 16 + 1 + 4 + 2 (name) + 2 (password) + 2 + 7 (identifier) = 35 bytes.
    const auto exact = credentials_block(request_with(std::string(100, 'n'), std::string(121, 'p'), {})).value();
    EXPECT_NE(exact[255], 0);  // no zero fill left
    // 35 + 100 + 100, plus 2 + 63 for the extra text with its count, is 300. The error gives the
    // size needed, not the excess.
    auto too_long = credentials_block(request_with(std::string(100, 'n'), std::string(100, 'p'), std::string(63, 'x')));
    ASSERT_FALSE(too_long);
    EXPECT_EQ(too_long.error(), GameLoginError::credentials_too_long(300));
    EXPECT_EQ(to_string(too_long.error()), "game-login credentials need 300 bytes and the RSA block holds 256");
    // A field too long for its own u16 count is caught by the same sum, never wrapped.
    EXPECT_EQ(credentials_block(request_with(std::string(70000, 'n'), "", {})).error().kind,
              GameLoginError::Kind::CredentialsTooLong);
}

TEST(GameLoginRequest, DebugFormatRedactsThePassword) {
    const std::string shown = fmt::format("{}", request_with("Aldric", "hunter2", {}));
    EXPECT_EQ(shown.find("hunter2"), std::string::npos);
    // Finding the name proves that the fields are printed at all; without it, an empty text would
    // pass the check above.
    EXPECT_NE(shown.find("Aldric"), std::string::npos);
}

TEST(GameLoginAnswer, Cases) {
    // An opcode, the player id as a little-endian u32 (here 16), two bytes that no case checks,
    // and the flag for reporting bugs.
    const Bytes success = {0x0A, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    // An empty optional inside a successful result: no error, but more bytes are needed before
    // anything can be decided.
    const auto undecided = GameLoginAnswer(std::optional<GameLogin>{});
    struct Case {
        const char* name;
        Bytes frame;
        GameLoginAnswer expected;
        std::size_t pos;  // checked on success
    };
    // A 0x0B behind the success belongs to the login and brings 32 more bytes, so the position is
    // 8 + 1 + 32 = 41; cut short, even the complete success stays undecided. Any 0x64 there is
    // left unread at 8, yet as the first byte it is malformed. A skipped extended message takes 6
    // bytes, hence 14.
    const Case cases[] = {
        {"success", success, GameLogin{16, true, false}, 8},
        {"success, flag zero", {0x0A, 1, 0, 0, 0, 0, 0, 0}, GameLogin{1, false, false}, 8},
        {"game master follower", cat({success, {0x0B}, Bytes(32, 7)}), GameLogin{16, true, true}, 41},
        {"game master follower cut short", cat({success, {0x0B}, Bytes(10, 7)}), undecided, 0},
        {"map description left for the session", cat({success, {0x64, 1, 2}}), GameLogin{16, true, false}, 8},
        {"extended message passed over", cat({{0x32, 0x05}, str("{}"), success}), GameLogin{16, true, false}, 14},
        {"waiting list", cat({{0x16}, str("Too many players online."), {20}}),
         std::unexpected(GameLoginError::waiting_list("Too many players online.", 20)), 0},
        {"waiting list without seconds", cat({{0x16}, str("wait")}), undecided, 0},
        {"rejected", cat({{0x14}, str("Character could not be found.")}),
         std::unexpected(GameLoginError::rejected("Character could not be found.")), 0},
        {"rejection text cut", {0x14, 0x05, 0x00, 'a'}, undecided, 0},
        {"opcode alone", {0x0A}, undecided, 0},
        {"empty frame", {}, undecided, 0},
        {"extended message cut", {0x32, 0x05, 0x09, 0x00}, undecided, 0},
        {"unknown opcode", {0x64, 0, 0}, std::unexpected(GameLoginError::malformed(0x64)), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputMessage message(c.frame);
        const auto answer = parse_game_login(message);
        EXPECT_EQ(answer, c.expected);
        if (answer && answer->has_value()) {
            // The position marks where the session's leftover bytes begin, so reading too far
            // would lose game data.
            EXPECT_EQ(message.pos(), c.pos);
        }
    }
}

TEST(GameLoginError, DisplayTexts) {
    EXPECT_EQ(to_string(GameLoginError::from(ProtocolError::truncated())), "message truncated");
    EXPECT_EQ(to_string(GameLoginError::rejected("no")), "game login rejected: no");
    EXPECT_EQ(to_string(GameLoginError::malformed(0xAB)), "malformed game-login response (opcode 0xab)");
    EXPECT_EQ(to_string(GameLoginError::no_success(8)), "no login-success within 8 frames");
    EXPECT_EQ(to_string(GameLoginError::timed_out()),
              "Connection timed out. Either your network is failing or the server is offline.");
    // The waiting text stands alone, with neither a prefix nor the seconds, unlike a rejection.
    EXPECT_EQ(to_string(GameLoginError::waiting_list("Too many players online.", 20)), "Too many players online.");
}

}  // namespace
}  // namespace kemu::protocol::game_login
