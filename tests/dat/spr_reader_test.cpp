/*
 * Checks the sprite file reader against small files built in memory. One helper writes the
 * signature, count and address table, another a single sprite record, and the tests join the two.
 * Reading goes in two stages: parse_spr checks the header and the address bounds, and sprite(id)
 * decodes a record only when asked. A damaged record therefore fails at the second stage, while a
 * bad table fails at the first. Expected errors carry exact file offsets or sprite ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "dat/spr.hpp"

namespace kemu::dat::spr {
namespace {

using Bytes = std::vector<std::uint8_t>;

SprError end_at(std::size_t offset) { return SprError{SprError::UnexpectedEnd{offset}}; }

// A sprite file with the given address table followed by `tail` (addresses are absolute).
Bytes spr_file(std::vector<std::uint32_t> addresses, const Bytes& tail = {}) {
    // The header takes 4 + 2 bytes and each address 4, so the tail starts at 6 + 4n: offset 10
    // with one address, 14 with two. Tests must give addresses that fit this.
    base::ByteWriter w;
    w.u32(0x53505231);
    w.u16(static_cast<std::uint16_t>(addresses.size()));
    for (auto a : addresses) w.u32(a);
    w.bytes(tail);
    return w.take();
}

// One sprite record: colour key, size, runs of (transparent, coloured, rgb...).
Bytes record(const std::vector<std::vector<std::uint16_t>>& runs) {
    base::ByteWriter body;
    // Each run needs at least its two counts. The coloured count is written as given and is not
    // checked against the rgb values that follow it.
    for (const auto& run : runs) {
        body.u16(run[0]);
        body.u16(run[1]);
        for (std::size_t i = 2; i < run.size(); ++i) body.u8(static_cast<std::uint8_t>(run[i]));
    }
    base::ByteWriter w;
    w.u8(0xFF), w.u8(0x00), w.u8(0xFF);
    // The size counts the run bytes only, not the three key bytes or the size field itself.
    w.u16(static_cast<std::uint16_t>(body.size()));
    w.bytes(body.data());
    return w.take();
}

TEST(ParseSpr, HeaderAndTable) {
    const Bytes empty = spr_file({});
    const auto sprites = parse_spr(empty).value();
    EXPECT_EQ(sprites.signature, 0x53505231u);
    EXPECT_TRUE(sprites.offsets.empty());
    EXPECT_EQ(sprites.sprite(1).value(), std::nullopt);

    // The error names where the unfinished value starts, not where the file ends: 0 to 3 bytes cut
    // the signature at 0, and 4 or 5 cut the count at 4.
    const std::size_t expected[] = {0, 0, 0, 0, 4, 4};
    for (std::size_t n = 0; n < 6; ++n) {
        EXPECT_EQ(parse_spr(Bytes(empty.begin(), empty.begin() + n)).error(), end_at(expected[n])) << n;
    }
    // Two entries need 14 bytes. Cutting to 10 keeps the first address whole and drops the second,
    // which starts at 10.
    Bytes one_entry = spr_file({0, 0});
    one_entry.resize(10);
    EXPECT_EQ(parse_spr(one_entry).error(), end_at(10)) << "the second table entry";
}

TEST(ParseSpr, AddressesMustLieBetweenTheTableAndTheEnd) {
    // Table of two entries ends at 14; the file is 14 + 5 bytes long.
    const Bytes tail = record({});
    struct Case {
        std::uint32_t address;
        std::optional<SprError> error;
    };
    // A record without runs is 3 + 2 = 5 bytes, so the file ends at 19. An address equal to the
    // end passes, and 0 means no sprite. The last number of the error is the bound that was
    // broken: 14 below the table's end, 19 above the file's end.
    const std::vector<Case> cases = {
        {0, std::nullopt},
        {5, SprError{SprError::AddressOutOfBounds{1, 5, 14}}},
        {13, SprError{SprError::AddressOutOfBounds{1, 13, 14}}},
        {14, std::nullopt},
        {19, std::nullopt},
        {20, SprError{SprError::AddressOutOfBounds{1, 20, 19}}},
    };
    for (const auto& c : cases) {
        const auto r = parse_spr(spr_file({c.address, 14}, tail));
        if (c.error) {
            EXPECT_EQ(r.error(), *c.error) << c.address;
        } else {
            EXPECT_TRUE(r) << c.address;
        }
    }
    EXPECT_EQ(to_string(SprError{SprError::AddressOutOfBounds{1, 5, 14}}), "sprite 1 address 5 out of bounds (limit 14)");
    // The second entry is checked too, and names its own id.
    EXPECT_EQ(parse_spr(spr_file({14, 3}, tail)).error(), (SprError{SprError::AddressOutOfBounds{2, 3, 14}}));
}

TEST(Sprite, IdsWithoutASpriteGiveNothing) {
    // Address 0 gives no sprite at all, while an address to a record of size 0 gives a sprite
    // whose pixels are all zero. Callers can tell the two apart.
    const auto sprites = parse_spr(spr_file({14, 0}, record({}))).value();
    EXPECT_EQ(sprites.sprite(0).value(), std::nullopt);
    EXPECT_EQ(sprites.sprite(2).value(), std::nullopt) << "empty address";
    EXPECT_EQ(sprites.sprite(3).value(), std::nullopt) << "past the table";
    const auto blank = sprites.sprite(1).value();
    ASSERT_TRUE(blank);
    EXPECT_EQ(*blank, SpritePixels{}) << "size 0 is fully transparent";
}

TEST(Sprite, RunsFillPixelsInRowOrder) {
    // Two pixels at the start, then one after 30 transparent ones (row 0, column 32 = row 1, column 0).
    const auto sprites = parse_spr(spr_file({10}, record({{0, 2, 1, 2, 3, 4, 5, 6}, {30, 1, 7, 8, 9}}))).value();
    const SpritePixels px = sprites.sprite(1).value().value();
    SpritePixels expected{};
    // Each row is a byte offset and its rgb. The second run starts after 2 + 30 = 32 pixels, which
    // is byte 32 * 4 = 128. Coloured pixels get alpha 255.
    const std::uint8_t set[][7] = {{0, 1, 2, 3}, {4, 4, 5, 6}, {128, 7, 8, 9}};
    for (const auto& s : set) {
        expected[s[0]] = s[1], expected[s[0] + 1] = s[2], expected[s[0] + 2] = s[3], expected[s[0] + 3] = 255;
    }
    EXPECT_EQ(px, expected);
}

TEST(Sprite, RunsThatOverrunTheBufferFail) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint16_t>> runs;
        bool overrun;
    };
    // The limit is 32 * 32 = 1024 pixels, and transparent ones count towards it. Position carries
    // over between runs: 1000 + 20 + 5 = 1025 is one too many.
    const std::vector<Case> cases = {
        {"1024 transparent pixels fill the sprite", {{1024, 0}}, false},
        {"a coloured pixel after 1024", {{1024, 1, 1, 1, 1}}, true},
        {"1025 transparent pixels", {{1025, 0}}, true},
        {"the last pixel coloured", {{1023, 1, 9, 9, 9}}, false},
        {"a second run past the end", {{1000, 0}, {20, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, true},
    };
    for (const auto& c : cases) {
        const auto r = parse_spr(spr_file({10}, record(c.runs))).value().sprite(1);
        if (c.overrun) {
            EXPECT_EQ(r.error(), (SprError{SprError::RleOverrun{1}})) << c.name;
        } else {
            EXPECT_TRUE(r) << c.name;
        }
    }
    EXPECT_EQ(to_string(SprError{SprError::RleOverrun{7}}), "sprite 7 RLE overruns the pixel buffer");
}

TEST(Sprite, TruncatedRecordsNameTheValueThatDoesNotFit) {
    // The record sits at address 10, at the end of the table; each case cuts the file after `keep` bytes of it.
    const Bytes full = record({{1, 2, 10, 20, 30, 40, 50, 60}});
    struct Case {
        std::size_t keep;
        std::size_t offset;
    };
    // The key bytes sit at 10, 11 and 12, the size at 13, the two counts at 15 and 17, and the rgb
    // bytes from 19. With 4 bytes kept the size is half there, so the error names its start, 13.
    const std::vector<Case> cases = {
        {0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 13}, {5, 15}, {7, 17}, {9, 19}, {10, 20}, {12, 22}, {13, 23},
    };
    for (const auto& c : cases) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.keep));
        const auto sprites = parse_spr(spr_file({10}, cut));
        // Parsing succeeds even with nothing kept, because address 10 then equals the file's end,
        // which is allowed. The cut shows up only when the sprite is decoded.
        ASSERT_TRUE(sprites) << c.keep;
        EXPECT_EQ(sprites->sprite(1).error(), end_at(c.offset)) << "keep " << c.keep;
    }
    EXPECT_EQ(to_string(end_at(10)), "unexpected end of spr data at offset 10");
}

TEST(LoadSpr, MissingFileIsAnIoError) {
    const auto r = load_spr("/nonexistent/Velka.spr");
    ASSERT_FALSE(r);
    ASSERT_TRUE(std::holds_alternative<SprError::Io>(r.error().value));
    // Only the prefix is compared; the wording of the reason after it is left open.
    EXPECT_TRUE(to_string(r.error()).starts_with("io error: "));
}

}  // namespace
}  // namespace kemu::dat::spr
