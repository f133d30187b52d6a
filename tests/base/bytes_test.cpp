/*
 * Checks little-endian reading and writing of byte buffers, with failures returned as values, and
 * the macro that hands such a failure on to the caller. A reader moves one position through its
 * data, so the expectations in a test depend on the reads before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "base/try.hpp"

namespace kemu::base {
namespace {

TEST(ByteReader, ReadsLittleEndianAndReportsWhereAReadDidNotFit) {
    const std::vector<std::uint8_t> data{0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFF};
    ByteReader r(data);
    EXPECT_EQ(r.u8().value(), 0x01);
    EXPECT_EQ(r.u16().value(), 0x1234);
    EXPECT_EQ(r.u32().value(), 0x12345678u);
    // The reads above took 1 + 2 + 4 = 7 of 8 bytes, so a two-byte read at position 7 fails; the
    // error holds that position and the wanted size.
    EXPECT_EQ(r.u16().error(), (ReadError{7, 2}));
    EXPECT_EQ(r.position(), 7u) << "a failed read leaves the position";
    EXPECT_EQ(r.i8().value(), -1);
    EXPECT_TRUE(r.at_end());
    EXPECT_FALSE(r.u8().has_value());
}

TEST(ByteReader, SkipAndSeekAreBounded) {
    const std::vector<std::uint8_t> data(4);
    ByteReader r(data);
    EXPECT_FALSE(r.skip(5).has_value());
    EXPECT_TRUE(r.skip(4).has_value());
    EXPECT_FALSE(r.seek(5).has_value());
    EXPECT_TRUE(r.seek(1).has_value());
    EXPECT_EQ(r.remaining(), 3u);
}

TEST(ByteWriter, WritesLittleEndianAndRefusesAnOverlongString) {
    ByteWriter w;
    w.u16(0xBEEF);
    w.u32(0x01020304);
    ASSERT_TRUE(w.string_u16("ab").has_value());
    EXPECT_EQ(w.data(), (std::vector<std::uint8_t>{0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 'a', 'b'}));

    const std::string big(0x10000, 'x');
    const auto before = w.size();
    // The length prefix has 16 bits: 0xFFFF characters still fit, 0x10000 do not.
    EXPECT_EQ(w.string_u16(big).error(), (LengthOverflow{0x10000, 0xFFFF}));
    EXPECT_EQ(w.size(), before) << "nothing is written for a refused string";
    EXPECT_TRUE(w.string_u16(std::string(0xFFFF, 'y')).has_value());
}

std::expected<int, ReadError> sum_two_bytes(ByteReader& r) {
    const int a = KEMU_TRY(r.u8());
    const int b = KEMU_TRY(r.u8());
    return a + b;
}

TEST(Try, PropagatesTheFirstError) {
    const std::vector<std::uint8_t> one{7};
    ByteReader r(one);
    // The first read takes the 7, the second fails at position 1 wanting 1 byte, and that error
    // leaves the helper before the addition.
    EXPECT_EQ(sum_two_bytes(r).error(), (ReadError{1, 1}));
    const std::vector<std::uint8_t> two{7, 8};
    ByteReader r2(two);
    EXPECT_EQ(sum_two_bytes(r2).value(), 15);
}

}  // namespace
}  // namespace kemu::base
