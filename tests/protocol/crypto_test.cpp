/*
 * Holds the packet crypto to answers from outside it: published XTEA vectors, zlib's Adler-32 and
 * the test server's private RSA key. XTEA changes its buffer in place, so its tests keep a
 * separate copy to compare with. The remaining cases pin the edges: how much fill is added, which
 * lengths are refused and which modulus texts are accepted.
 */
#include "protocol/crypto.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <numeric>

#include "testserver/server_key.hpp"

namespace kemu::protocol {
namespace {

// Reads exactly eight hex digits, so a caller can step through a longer string in strides of 8. At
// least eight characters must remain at the pointer.
std::uint32_t be32(const char* hex) { return static_cast<std::uint32_t>(std::stoul(std::string(hex, 8), nullptr, 16)); }

// The published XTEA vectors (32 cycles) write key and blocks as big-endian words; we feed the
// same words to our cipher, whose blocks are little-endian words.
TEST(Xtea, MatchesPublishedTestVectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "4142434445464748", "497df3d072612cb5"},
        {"000102030405060708090a0b0c0d0e0f", "4141414141414141", "e78f2d13744341d8"},
        {"000102030405060708090a0b0c0d0e0f", "5a5b6e278948d77f", "4141414141414141"},
        {"00000000000000000000000000000000", "4142434445464748", "a0390589f8b8efa5"},
        {"00000000000000000000000000000000", "4141414141414141", "ed23375a821a8c2d"},
        {"00000000000000000000000000000000", "70e1225d6e4e7655", "4141414141414141"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        const XteaKey key{be32(c.key), be32(c.key + 8), be32(c.key + 16), be32(c.key + 24)};
        // Lays each word out lowest byte first: 0x41424344 becomes 44 43 42 41, with l in bytes 0
        // to 3 and r in bytes 4 to 7.
        auto block = [](std::uint32_t l, std::uint32_t r) {
            std::vector<std::uint8_t> b(8);
            for (int i = 0; i < 4; ++i) {
                b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(l >> (8 * i));
                b[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(r >> (8 * i));
            }
            return b;
        };
        const auto plain = block(be32(c.plain), be32(c.plain + 8));
        const auto cipher = block(be32(c.cipher), be32(c.cipher + 8));
        auto buffer = plain;
        xtea_encrypt(buffer, key);
        EXPECT_EQ(buffer, cipher);
        EXPECT_TRUE(xtea_decrypt(buffer, key));
        EXPECT_EQ(buffer, plain);
    }
}

TEST(Xtea, KeyWordsAreLittleEndianFromTheSessionKey) {
    SessionKey key{};
    std::iota(key.begin(), key.end(), std::uint8_t{0});
    EXPECT_EQ(xtea_key(key), (XteaKey{0x03020100, 0x07060504, 0x0B0A0908, 0x0F0E0D0C}));
}

TEST(Xtea, PadsToWholeBlocksAndRoundTripsTheFill) {
    const XteaKey key{1, 2, 3, 4};
    // Only a shortfall is filled: 0 and 8 bytes gain nothing, 1 grows to 8 and 9 to 16. Decrypting
    // keeps the fill, so a receiver must learn the true length some other way.
    for (const auto& [in, out] : {std::pair{0, 0}, {1, 8}, {8, 8}, {9, 16}}) {
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(in), 0xAB);
        xtea_encrypt(buffer, key);
        ASSERT_EQ(buffer.size(), static_cast<std::size_t>(out)) << in;
        ASSERT_TRUE(xtea_decrypt(buffer, key));
        std::vector<std::uint8_t> expected(static_cast<std::size_t>(in), 0xAB);
        expected.resize(static_cast<std::size_t>(out), 0);
        EXPECT_EQ(buffer, expected) << in;
    }
}

TEST(Xtea, DecryptRefusesPartialBlocksAndLeavesThemAlone) {
    // Twelve bytes are one whole block and half of another; even the whole one must stay as it
    // was.
    std::vector<std::uint8_t> bytes(12, 0x5A);
    EXPECT_FALSE(xtea_decrypt(bytes, XteaKey{1, 2, 3, 4}));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(12, 0x5A));
}

TEST(Adler32, AgreesWithZlib) {
    // 0xFF is the largest byte, so these long runs raise the running sums as fast as possible and
    // show whether they are reduced in time.
    std::vector<std::vector<std::uint8_t>> inputs = {{}, {'a'}, std::vector<std::uint8_t>(5552, 0xFF),
                                                     std::vector<std::uint8_t>(100'000, 0xFF)};
    std::vector<std::uint8_t> mixed(70'000);
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
    inputs.push_back(mixed);
    for (const auto& in : inputs) {
        // The leading :: picks zlib's function over the one under test. Its call with a null
        // buffer returns the start value, 1.
        const auto reference = ::adler32(::adler32(0, nullptr, 0), in.data(), static_cast<uInt>(in.size()));
        EXPECT_EQ(adler32(in), reference) << in.size();
    }
    EXPECT_EQ(adler32({}), 1u);
}

TEST(Rsa, PrivateKeyRecoversTheExactBlock) {
    const auto server = testserver::ServerKey::load();
    const Rsa rsa = Rsa::thornmere();
    Rsa::Block block{};
    // Byte 0 stays zero, which keeps the block, read as a big-endian number, below the 2048-bit
    // modulus. A number above it would come back reduced.
    for (std::size_t i = 1; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 31 + 7);
    const auto cipher = rsa.encrypt(block);
    EXPECT_NE(cipher, block);
    EXPECT_EQ(server.decrypt(cipher), block);
}

TEST(Rsa, SmallResultsAreRightAlignedIn256Bytes) {
    const Rsa rsa = Rsa::thornmere();
    EXPECT_EQ(rsa.encrypt(Rsa::Block{}), Rsa::Block{});
    Rsa::Block one{};
    one[255] = 1;
    EXPECT_EQ(rsa.encrypt(one), one);  // 1^e = 1: 255 leading zero bytes
}

TEST(Rsa, ModulusTextMustBe512HexDigitsOfAnOdd2048BitNumber) {
    const std::string good(thornmere_modulus_hex);
    EXPECT_TRUE(Rsa::from_hex(good));
    std::string upper = good;
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Rsa::from_hex(upper), Rsa::from_hex(good));
    EXPECT_FALSE(Rsa::from_hex(good.substr(2)));
    EXPECT_FALSE(Rsa::from_hex(good + "00"));
    EXPECT_FALSE(Rsa::from_hex("zz" + good.substr(2)));
    EXPECT_FALSE(Rsa::from_hex("00" + good.substr(2)));                   // not 2048 bits
    // Swaps just the last digit, so the length is still 512 and evenness alone is the ground for
    // refusal.
    EXPECT_FALSE(Rsa::from_hex(good.substr(0, 511) + "2"));               // even
}

}  // namespace
}  // namespace kemu::protocol
