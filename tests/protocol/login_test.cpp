/*
 * Checks the login exchange against bytes written out by hand: the request packet built from a
 * LoginRequest, and the answer parsed into a CharacterList or a LoginError. The request is read
 * back from the far side, by deciphering its block with the test server's key. Answers run through
 * one table whose rows pair wire bytes with the exact result. Further tests fix the texts people
 * read, such as dotted addresses and error messages.
 */
#include "protocol/login.hpp"

#include <gtest/gtest.h>

#include "support/wire_bytes.hpp"

#include "testserver/server_key.hpp"

namespace kemu::protocol::login {
namespace {

using vandel::testing::cat;

Bytes str(std::string_view s) { return vandel::testing::counted(s); }

TEST(LoginPacket, LayoutAndDecipheredBlockAreExact) {
    LoginRequest request;
    request.password = base::Secret("qorv");
    request.extended_data = login_extended_data();
    // Sixteen different bytes, 0xA0 to 0xAF, so a key written in the wrong order or place shows in
    // the comparison.
    for (std::uint8_t i = 0; i < 16; ++i) request.key[i] = static_cast<std::uint8_t>(0xA0 + i);
    request.account = 0x01020304;
    const Bytes packet = build_login_packet(request, request.rsa).value();
    ASSERT_EQ(packet.size(), 273u);
    EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 17), cat({{0x01, 0x02, 0x00, 0x18, 0x03}, Bytes(12, 0)}));

    // 273 - 17 leaves 256 enciphered bytes. The key loaded here has to pair with the request's
    // default `rsa`, or the plain bytes would not match.
    const auto plain = testserver::ServerKey::load().decrypt(std::span(packet).subspan(17)).value();
    // A zero byte, 16 of key, 4 of account (lowest first), 2 + 4 of password and 2 + 7 of extended
    // data: 36 bytes, with nothing but zeros allowed after them.
    const Bytes expected_start = cat({{0x00}, Bytes(request.key.begin(), request.key.end()), {0x04, 0x03, 0x02, 0x01},
                                      str("qorv"), str("VAND1:7")});
    EXPECT_TRUE(std::equal(expected_start.begin(), expected_start.end(), plain.begin()));
    EXPECT_TRUE(std::all_of(plain.begin() + static_cast<std::ptrdiff_t>(expected_start.size()), plain.end(),
                            [](std::uint8_t b) { return b == 0; }));
}

TEST(LoginPacket, CredentialsThatOverflowTheBlockAreRefusedNotCut) {
    LoginRequest request;
    request.extended_data = "VAND1:7";
    // 1 + 16 + 4 + (2 + 224) + (2 + 7) = 256. The next password is one byte longer, and the error
    // carries the 257 bytes it would need.
    request.password = base::Secret(std::string(231 - 7, 'p'));  // exactly 256 bytes
    EXPECT_TRUE(build_login_packet(request, request.rsa));
    request.password = base::Secret(std::string(231 - 6, 'p'));
    EXPECT_EQ(build_login_packet(request, request.rsa).error(), LoginError::from(ProtocolError::too_large(257)));
}

TEST(LoginRequest, DebugFormatRedactsThePassword) {
    LoginRequest request;
    request.password = base::Secret("hunter2");
    request.account = 42;
    const std::string shown = fmt::format("{}", request);
    EXPECT_EQ(shown.find("hunter2"), std::string::npos);
    EXPECT_NE(shown.find("42"), std::string::npos);
}

TEST(CharacterListAnswer, Cases) {
    // The last two bytes are a little-endian number: 0x1B, 0x1C is 0x1C1B = 7195. The four address
    // bytes are read the same way, so 7F 00 00 01 becomes 0x0100007F.
    const Bytes entry_a = cat({str("Aldric"), str("Velmora"), {0x7F, 0x00, 0x00, 0x01}, {0x1B, 0x1C}});
    const Bytes entry_b = cat({str("Brisa"), str("Corvanne"), {10, 0, 0, 2}, {0x01, 0x00}});
    struct Case {
        const char* name;
        Bytes answer;
        std::expected<CharacterList, LoginError> expected;
    };
    // A u16 follows the entries, then an optional count of extra texts, given to the entries in
    // order. An answer may end before that count, but a count without its text is truncated. With
    // 3 extras for 1 entry, reading stops after "x1", so the 0xFF does no harm.
    const Case cases[] = {
        {"motd then empty list", cat({{0x14}, str("hello"), {0x64, 0x00, 0x05, 0x00}}),
         CharacterList{{}, "hello", 5}},
        {"second motd wins", cat({{0x14}, str("one"), {0x14}, str("two"), {0x64, 0x00, 0x00, 0x00}}),
         CharacterList{{}, "two", 0}},
        {"two entries, one extra", cat({{0x64, 0x02}, entry_a, entry_b, {0x07, 0x00}, {0x01}, str("x1")}),
         CharacterList{{{"Aldric", "Velmora", "x1", 0x0100007F, 7195}, {"Brisa", "Corvanne", {}, 0x0200000A, 1}}, {}, 7}},
        {"more extras than entries: the rest unread",
         cat({{0x64, 0x01}, entry_a, {0x00, 0x00}, {0x03}, str("x1"), {0xFF}}),
         CharacterList{{{"Aldric", "Velmora", "x1", 0x0100007F, 7195}}, {}, 0}},
        {"rejected 0x0A", cat({{0x0A}, str("Account number or password is not correct.")}),
         std::unexpected(LoginError::rejected("Account number or password is not correct."))},
        {"rejected 0x0B", cat({{0x0B}, str("banned")}), std::unexpected(LoginError::rejected("banned"))},
        {"unknown opcode", {0x15, 0x00}, std::unexpected(LoginError::malformed(0x15))},
        {"empty answer", {}, std::unexpected(LoginError::from(ProtocolError::truncated()))},
        {"motd without a list", cat({{0x14}, str("hi")}), std::unexpected(LoginError::from(ProtocolError::truncated()))},
        {"entry cut short", cat({{0x64, 0x01}, str("Aldric"), str("Velmora"), {0x7F}}),
         std::unexpected(LoginError::from(ProtocolError::truncated()))},
        {"string length past the end", cat({{0x14}, {0xFF, 0x7F}, {'a'}}),
         std::unexpected(LoginError::from(ProtocolError::truncated()))},
        {"extra count but no extra", cat({{0x64, 0x01}, entry_a, {0x00, 0x00}, {0x01}}),
         std::unexpected(LoginError::from(ProtocolError::truncated()))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputMessage message(c.answer);
        EXPECT_EQ(parse_character_list(message), c.expected);
    }
}

TEST(CharacterListAnswer, WireAddressBytesAreTheDottedNumbersInOrder) {
    EXPECT_EQ(dotted_address(0x0100007F), "127.0.0.1");
    // The lowest byte comes first: 0xC0 is 192, then 2, 3 and 4.
    EXPECT_EQ(dotted_address(0x040302C0), "192.2.3.4");
}

TEST(LoginError, DisplayTexts) {
    EXPECT_EQ(to_string(LoginError::from(ProtocolError::connection_closed())), "connection closed");
    EXPECT_EQ(to_string(LoginError::rejected("no")), "login rejected: no");
    EXPECT_EQ(to_string(LoginError::malformed(0x15)), "malformed login response (opcode 0x15)");
    // A one-digit opcode is padded to two digits.
    EXPECT_EQ(to_string(LoginError::malformed(0x05)), "malformed login response (opcode 0x05)");
    EXPECT_EQ(to_string(LoginError::timed_out()),
              "Connection timed out. Either your network is failing or the server is offline.");
}

}  // namespace
}  // namespace kemu::protocol::login
