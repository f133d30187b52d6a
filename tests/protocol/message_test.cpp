/*
 * Fixes the wire rules of the message reader and writer: little-endian numbers, texts behind a u16
 * byte count, and errors returned as values. InputMessage keeps a position that successful reads
 * advance, so many tests check it along with the value, above all after a failed read.
 * OutputMessage is checked by its whole buffer and by staying unchanged when it refuses a text.
 */
#include "protocol/message.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace kemu::protocol {
namespace {

InputMessage msg(Bytes b) { return InputMessage(std::move(b)); }

TEST(InputMessage, ReadsLittleEndianNumbersInOrder) {
    auto m = msg({0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(m.get_u8().value(), 0x01);
    // Peeking leaves the position alone, so the get_u16 after it returns the same 0x1234.
    EXPECT_EQ(m.peek_u16().value(), 0x1234);
    EXPECT_EQ(m.get_u16().value(), 0x1234);
    EXPECT_EQ(m.get_u32().value(), 0x12345678u);
    EXPECT_EQ(m.get_u64().value(), 0x0807060504030201ull);
    EXPECT_TRUE(m.at_end());
}

TEST(InputMessage, ShortFixedReadsFailTruncatedAndKeepThePosition) {
    // One byte is too short for each read up to the position check; the 0xAA read afterwards
    // proves that none of them consumed it.
    auto m = msg({0xAA});
    EXPECT_EQ(m.get_u16().error(), ProtocolError::truncated());
    EXPECT_EQ(m.peek_u16().error(), ProtocolError::truncated());
    EXPECT_EQ(m.get_u32().error(), ProtocolError::truncated());
    EXPECT_EQ(m.get_u64().error(), ProtocolError::truncated());
    EXPECT_EQ(m.get_bytes(2).error(), ProtocolError::truncated());
    EXPECT_EQ(m.pos(), 0u);
    EXPECT_EQ(m.get_u8().value(), 0xAA);
    EXPECT_EQ(m.get_u8().error(), ProtocolError::truncated());
    // Asking for no bytes succeeds even at the end of the message.
    EXPECT_TRUE(m.get_bytes(0).value().empty());
    // A length whose end would overflow the position is a shortfall too, not a wrap.
    EXPECT_EQ(m.get_bytes(std::numeric_limits<std::size_t>::max()).error(), ProtocolError::truncated());
}

TEST(InputMessage, GetBytesIsAViewIntoTheMessage) {
    auto m = msg({1, 2, 3});
    auto v = m.get_bytes(2).value();
    // Equal pointers show that nothing was copied, so the view is good only while the message's
    // own bytes are.
    EXPECT_EQ(v.data(), m.data().data());
    EXPECT_EQ(m.pos(), 2u);
}

struct StringCase {
    const char* name;
    Bytes wire;
    bool ok;
    std::string text;    // when ok
    std::size_t pos;     // position afterwards
};

TEST(InputMessage, GetStringCases) {
    // The position counts wire bytes, not decoded ones: in "invalid byte replaced" 0xFF grows to
    // the three bytes of U+FFFD, yet the position is 2 + 2 = 4. E2 82 begins a valid sequence and
    // gets one replacement; ED cannot be followed by A0, so ED A0 80 gets three.
    const StringCase cases[] = {
        {"empty", {0x00, 0x00}, true, "", 2},
        {"ascii", {0x03, 0x00, 'a', 'b', 'c', 'x'}, true, "abc", 5},
        {"invalid byte replaced", {0x02, 0x00, 0x41, 0xFF}, true, "A\xEF\xBF\xBD", 4},
        {"valid multibyte kept", {0x02, 0x00, 0xC3, 0xA9}, true, "\xC3\xA9", 4},
        {"cut multibyte is one replacement", {0x03, 0x00, 0xE2, 0x82, 'x'}, true, "\xEF\xBF\xBDx", 5},
        {"surrogate bytes", {0x03, 0x00, 0xED, 0xA0, 0x80}, true, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 5},
        {"body short: pos after the count", {0x03, 0x00, 0x41, 0x42}, false, "", 2},
        {"count short: pos unchanged", {0x03}, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = msg(c.wire);
        auto s = m.get_string();
        // Stops here on a mismatch, since the lines below read either the value or the error.
        ASSERT_EQ(s.has_value(), c.ok);
        if (c.ok) EXPECT_EQ(*s, c.text);
        else EXPECT_EQ(s.error(), ProtocolError::truncated());
        EXPECT_EQ(m.pos(), c.pos);
    }
}

TEST(InputMessage, GetStringBytesKeepsTheBytesUnchanged) {
    auto m = msg({0x02, 0x00, 0xFF, 0x00});
    EXPECT_EQ(m.get_string_bytes().value(), (Bytes{0xFF, 0x00}));
    // The count of 5 is consumed before the body proves short, so the position stays at 2, as with
    // get_string.
    auto short_msg = msg({0x05, 0x00, 0x01});
    EXPECT_EQ(short_msg.get_string_bytes().error(), ProtocolError::truncated());
    EXPECT_EQ(short_msg.pos(), 2u);
}

TEST(OutputMessage, WritesLittleEndianAndCountedStrings) {
    OutputMessage out;
    out.add_u8(0x96);
    out.add_u16(0x1234);
    out.add_u32(0xA1B2C3D4);
    ASSERT_TRUE(out.add_string("abc"));
    EXPECT_EQ(out.data(), (Bytes{0x96, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 0x03, 0x00, 'a', 'b', 'c'}));
}

TEST(OutputMessage, RefusesAStringItsCountCannotHold) {
    OutputMessage out;
    out.add_u8(1);
    ASSERT_TRUE(out.add_string(std::string(65535, 'x')));
    // 1 + 2 + 65535 = 65538 bytes. The refused text must add neither its count nor part of its
    // body.
    const auto before = out.size();
    auto r = out.add_string(std::string(65536, 'x'));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), ProtocolError::too_large(65536));
    EXPECT_EQ(out.size(), before);
}

TEST(ProtocolError, DisplayTexts) {
    EXPECT_EQ(to_string(ProtocolError::io("Broken pipe")), "io error: Broken pipe");
    EXPECT_EQ(to_string(ProtocolError::connection_closed()), "connection closed");
    EXPECT_EQ(to_string(ProtocolError::too_large(70000)), "message too large: 70000 bytes");
    EXPECT_EQ(to_string(ProtocolError::truncated()), "message truncated");
    EXPECT_EQ(to_string(ProtocolError::bad_checksum(0x1A2B, 0)),
              "bad frame checksum: expected 0x00001a2b, got 0x00000000");
}

}  // namespace
}  // namespace kemu::protocol
