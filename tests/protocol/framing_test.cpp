/*
 * Pins the frame body format in both directions, without the 2-byte length header that goes in
 * front of it. Sending is checked by taking the body apart by hand, receiving by feeding
 * hand-built bodies to unframe_body. With a key, a body is a checksum over cipher text, which in
 * turn hides an inner length, the message and zero fill.
 */
#include "protocol/framing.hpp"

#include <gtest/gtest.h>

namespace kemu::protocol {
namespace {

const SessionKey test_key{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

FrameSettings keyed() { return FrameSettings{test_key, true}; }

TEST(Framing, EmptyMessageInTheClearIsTheChecksumOfNothing) {
    // Default settings have no key but still add a checksum. The Adler-32 of no bytes is 1, stored
    // low byte first.
    EXPECT_EQ(frame_body({}, FrameSettings{}).value(), (Bytes{0x01, 0x00, 0x00, 0x00}));
}

TEST(Framing, KeyedBodiesCarryTheInnerLengthAndZeroFillToWholeBlocks) {
    struct Case {
        std::size_t message;
        std::size_t body;  // checksum + cipher blocks
    };
    // The inner length takes 2 bytes, so 6 message bytes just fill one block (8 + 4 = 12) and a
    // seventh opens another (16 + 4 = 20). 65526 is the largest message that fits.
    for (const auto& c : {Case{0, 12}, Case{6, 12}, Case{7, 20}, Case{65526, 65532}}) {
        SCOPED_TRACE(c.message);
        Bytes message(c.message, 0x42);
        auto body = frame_body(message, keyed()).value();
        ASSERT_EQ(body.size(), c.body);
        // Undo by hand: checksum over the cipher text, then the plain block.
        const std::uint32_t sum = body[0] | body[1] << 8 | body[2] << 16 | std::uint32_t{body[3]} << 24;
        // The checksum covers the cipher text, so it has to be compared before the next step
        // decrypts this copy in place.
        Bytes content(body.begin() + 4, body.end());
        EXPECT_EQ(sum, adler32(content));
        ASSERT_TRUE(xtea_decrypt(content, xtea_key(test_key)));
        EXPECT_EQ(content[0] | content[1] << 8, static_cast<int>(c.message));
        EXPECT_TRUE(std::equal(message.begin(), message.end(), content.begin() + 2));
        EXPECT_TRUE(std::all_of(content.begin() + 2 + static_cast<std::ptrdiff_t>(c.message), content.end(),
                                [](std::uint8_t b) { return b == 0; }));
        EXPECT_EQ(unframe_body(body, keyed()).value(), message);
    }
}

TEST(Framing, OversizedMessagesAndBodiesAreTooLarge) {
    struct Case {
        std::size_t message;
        FrameSettings settings;
        std::optional<std::uint64_t> too_large;
    };
    // A clear message may have 65531 bytes, as 4 more for the checksum reach 65535. A message over
    // that limit by itself is reported with its own size, 65536, without the checksum. A keyed one
    // is reported with fill and checksum: 65527 becomes 65540.
    const Case cases[] = {
        {65536, FrameSettings{}, 65536},
        {65532, FrameSettings{}, 65536},  // the body with its checksum
        {65531, FrameSettings{}, std::nullopt},
        {65527, keyed(), 65540},
        {65526, keyed(), std::nullopt},
        {65535, FrameSettings{std::nullopt, false}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto body = frame_body(Bytes(c.message, 1), c.settings);
        if (c.too_large) EXPECT_EQ(body.error(), ProtocolError::too_large(*c.too_large));
        else EXPECT_TRUE(body.has_value());
    }
}

// The checksum followed by the content, as a server sends it.
Bytes checksummed(const Bytes& content) {
    const std::uint32_t sum = adler32(content);
    Bytes body{static_cast<std::uint8_t>(sum), static_cast<std::uint8_t>(sum >> 8), static_cast<std::uint8_t>(sum >> 16),
               static_cast<std::uint8_t>(sum >> 24)};
    body.insert(body.end(), content.begin(), content.end());
    return body;
}

// A keyed body whose plain block is given as is, inner length included.
Bytes keyed_body(Bytes plain) {
    xtea_encrypt(plain, xtea_key(test_key));
    return checksummed(plain);
}

TEST(Framing, ReceivedBodiesAreCheckedBeforeTheyAreRead) {
    struct Case {
        const char* name;
        Bytes body;
        FrameSettings settings;
        Result<Bytes> expected;
    };
    const Bytes good = keyed_body({2, 0, 'h', 'i', 0, 0, 0, 0});
    Bytes corrupt = good;
    // Index 5 lies behind the four checksum bytes, so the cipher text changes while the carried
    // checksum still belongs to the good body.
    corrupt[5] ^= 0xFF;
    const std::uint32_t carried = adler32(std::span<const std::uint8_t>(good).subspan(4));
    const std::uint32_t computed = adler32(std::span<const std::uint8_t>(corrupt).subspan(4));
    const auto truncated = std::unexpected(ProtocolError::truncated());
    // The checksum is judged first, then the block size, then the inner length. Twelve zero bytes
    // under a correct checksum therefore fail only for the half block. An inner length of 6 ends
    // exactly at the block (2 + 6 = 8), while 7 runs past it. Without a key nothing is checked or
    // removed.
    const Case cases[] = {
        {"clear: whole body, checksum bytes left in", {9, 9, 9, 9, 0x14}, FrameSettings{}, Bytes{9, 9, 9, 9, 0x14}},
        {"clear: empty frame", {}, FrameSettings{}, Bytes{}},
        {"keyed: empty frame", {}, keyed(), truncated},
        {"keyed: three bytes", {1, 0, 0}, keyed(), truncated},
        {"keyed: four bytes not the checksum of nothing", {7, 0, 0, 0}, keyed(),
         std::unexpected(ProtocolError::bad_checksum(1, 7))},
        {"keyed: four bytes, checksum of nothing", {1, 0, 0, 0}, keyed(), truncated},
        {"keyed: partial cipher block", checksummed(Bytes(12, 0)), keyed(), truncated},
        {"keyed: inner length shorter than the block", keyed_body({2, 0, 'h', 'i', 'x', 'x', 0, 0}), keyed(),
         Bytes{'h', 'i'}},
        {"keyed: inner length exactly the block", keyed_body({6, 0, 1, 2, 3, 4, 5, 6}), keyed(),
         Bytes{1, 2, 3, 4, 5, 6}},
        {"keyed: inner length past the block", keyed_body({7, 0, 1, 2, 3, 4, 5, 6}), keyed(), truncated},
        {"keyed: inner length huge", keyed_body({0xFF, 0xFF, 0, 0, 0, 0, 0, 0}), keyed(), truncated},
        {"keyed: checksum mismatch", corrupt, keyed(), std::unexpected(ProtocolError::bad_checksum(computed, carried))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unframe_body(c.body, c.settings), c.expected);
    }
}

}  // namespace
}  // namespace kemu::protocol
