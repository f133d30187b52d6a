/*
 * Checks parse_dat, load_dat and default_dat_path against type data assembled by hand. DatFile's
 * constructor writes the twelve-byte header, and chained calls then append records in the order
 * the parser expects: items from id 100, then outfits, effects and missiles from id 1. bytes()
 * hands the result to the parser, and the tests inspect the returned lists, get() or the exact
 * DatError. Records carry no length of their own, so one misread payload shifts everything after
 * it; this is why offsets and the values behind a payload are checked too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "dat/things.hpp"

namespace kemu::dat {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a type file by hand, byte by byte, independently of the asset generator's writer.
struct DatFile {
    base::ByteWriter w;
    // The four arguments are the highest id of each category, not record counts. DatFile(100)
    // promises one item record, DatFile(102) three, and DatFile(99) none, while an outfit maximum
    // of 1 promises one outfit. The caller must append exactly the records promised, or parsing
    // ends early or leaves trailing bytes.
    explicit DatFile(std::uint16_t items, std::uint16_t outfits = 0, std::uint16_t effects = 0,
                     std::uint16_t missiles = 0) {
        w.u32(0x4B454D55);
        w.u16(items);
        w.u16(outfits);
        w.u16(effects);
        w.u16(missiles);
    }
    // Appends bytes untouched, so multi-byte values must be spelled low byte first: 0x2A, 0x01 is
    // read back as 0x12A.
    DatFile& raw(std::initializer_list<std::uint8_t> bytes) {
        for (auto b : bytes) w.u8(b);
        return *this;
    }
    DatFile& u16(std::uint16_t v) {
        w.u16(v);
        return *this;
    }
    // A record with no flags and one 1x1 sprite.
    DatFile& plain(std::uint16_t sprite) { return raw({0xFF, 1, 1, 1, 1, 1, 1, 1}).u16(sprite); }
    // Returns a copy, so the result outlives the temporary DatFile that most call chains are built
    // on.
    Bytes bytes() const { return w.data(); }
};

// The offset is where the value that did not fit begins, not where the data ends. A u16 at offset
// 4 with only one byte present reports 4, although the data is 5 bytes long.
DatError end_at(std::size_t offset) { return DatError{DatError::UnexpectedEnd{offset}}; }

TEST(ParseDat, ShortHeaderNamesTheFieldThatDoesNotFit) {
    const Bytes full = DatFile(0).bytes();
    // One entry per prefix length from 0 to 11. The signature starts at 0 and the four maximum ids
    // at 4, 6, 8 and 10, so lengths 4 and 5 both blame offset 4. At length 12 the header is
    // complete and the case no longer applies.
    const std::size_t expected[] = {0, 0, 0, 0, 4, 4, 6, 6, 8, 8, 10, 10};
    for (std::size_t n = 0; n < 12; ++n) {
        const auto r = parse_dat(std::span(full).first(n));
        ASSERT_FALSE(r) << n;
        EXPECT_EQ(r.error(), end_at(expected[n])) << "length " << n;
    }
}

TEST(ParseDat, EmptyTablesAreOnePlaceholderEach) {
    // The byte vector is a temporary that is gone after this statement, so Things must own what it
    // holds instead of pointing into the input.
    const auto things = parse_dat(DatFile(0).bytes()).value();
    EXPECT_EQ(things.signature, 0x4B454D55u);
    for (std::size_t c = 0; c < thing_category_count; ++c) {
        ASSERT_EQ(things.lists[c].size(), 1u);
        EXPECT_TRUE(things.lists[c][0].placeholder);
        EXPECT_EQ(things.lists[c][0].category, static_cast<ThingCategory>(c));
    }
}

TEST(ParseDat, ItemsBelowTheFirstIdAreNotRead) {
    // Max item id 99: no item record, so the outfit record starts right after the header.
    const auto things = parse_dat(DatFile(99, 1).plain(7).bytes()).value();
    const auto& items = things.lists[0];
    // Ids 0 to 99 all get an entry, which keeps an id equal to its index in the list.
    ASSERT_EQ(items.size(), 100u);
    for (std::size_t id = 0; id < items.size(); ++id) {
        EXPECT_TRUE(items[id].placeholder);
        EXPECT_EQ(items[id].id, id);
    }
    const ThingType* outfit = things.get(ThingCategory::Outfit, 1);
    ASSERT_NE(outfit, nullptr);
    EXPECT_EQ(outfit->sprites, std::vector<std::uint16_t>{7});
    // get() gives null both for a placeholder, such as item 50 or outfit 0, and for an id beyond
    // the list, such as outfit 2. Callers can't tell the two apart.
    EXPECT_EQ(things.get(ThingCategory::Item, 50), nullptr);
    EXPECT_EQ(things.get(ThingCategory::Outfit, 0), nullptr);
    EXPECT_EQ(things.get(ThingCategory::Outfit, 2), nullptr) << "past the list";
}

struct FlagCase {
    const char* name;
    std::vector<std::uint8_t> flag_bytes;  // before the 0xFF
    std::uint64_t flags;
    // Null when the flag bits are all there is to check. It is a plain function pointer, so the
    // lambdas assigned to it must not capture anything.
    void (*check)(const ThingType&);
};

TEST(ParseDat, FlagBytesAndTheirPayloads) {
    // The shift starts from a 64-bit one because bits up to 63 are needed; a plain int would
    // overflow.
    const auto bit = [](unsigned n) { return std::uint64_t{1} << n; };
    // File bytes and flag bits differ: 0 to 7 keep their number, 8 becomes bit 39, and 9 to 64
    // become the number minus one, so 40 also lands on 39. The market payload behind byte 34 is
    // three u16 values, a u16 text length, the text, then two more u16 values. In the broken UTF-8
    // case 0xFF and the lone lead byte 0xC3 each become one replacement character, and the 'b'
    // after them survives.
    const std::vector<FlagCase> cases = {
        {"repeated 8 sets only bit 39", {8, 8}, bit(39), nullptr},
        {"byte 40 also sets bit 39", {40}, bit(39), nullptr},
        {"byte 100 is accepted and sets nothing", {100}, 0, nullptr},
        {"byte 254 is accepted and sets nothing", {254}, 0, nullptr},
        {"byte 64 sets bit 63", {64}, bit(63), nullptr},
        {"bytes 1 to 7 keep their number", {1, 7}, bit(1) | bit(7), nullptr},
        {"byte 9 onwards is remapped down by one", {12, 14}, bit(11) | bit(13), nullptr},
        {"ground speed", {0, 0x96, 0x00}, bit(0),
         [](const ThingType& t) { EXPECT_EQ(t.ground_speed, 150); }},
        {"light level and colour in file order", {22, 7, 0, 215, 0}, bit(21),
         [](const ThingType& t) { EXPECT_EQ(t.light, (Light{7, 215})); }},
        {"displacement", {25, 8, 0, 9, 0}, bit(24),
         [](const ThingType& t) { EXPECT_EQ(t.displacement, (Displacement{8, 9})); }},
        {"elevation", {26, 16, 0}, bit(25), [](const ThingType& t) { EXPECT_EQ(t.elevation, 16); }},
        {"minimap colour", {29, 0x2A, 0x01}, bit(28), [](const ThingType& t) { EXPECT_EQ(t.minimap_color, 0x12A); }},
        {"discarded u16 payloads", {9, 1, 0, 10, 2, 0, 30, 3, 0, 33, 4, 0, 35, 5, 0},
         bit(8) | bit(9) | bit(29) | bit(32) | bit(34),
         [](const ThingType& t) { EXPECT_FALSE(t.ground_speed || t.elevation || t.minimap_color); }},
        {"byte 39 skips sixteen bytes", {39, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, bit(38), nullptr},
        {"market name between five numbers", {34, 1, 0, 2, 0, 3, 0, 5, 0, 'S', 'w', 'o', 'r', 'd', 5, 0, 6, 0}, bit(33),
         [](const ThingType& t) { EXPECT_EQ(t.market_name, "Sword"); }},
        {"empty market name is absent", {34, 1, 0, 2, 0, 3, 0, 0, 0, 5, 0, 6, 0}, bit(33),
         [](const ThingType& t) { EXPECT_FALSE(t.market_name); }},
        {"invalid UTF-8 in a name becomes replacement characters", {34, 0, 0, 0, 0, 0, 0, 4, 0, 'a', 0xFF, 0xC3, 'b', 0, 0, 0, 0},
         bit(33), [](const ThingType& t) { EXPECT_EQ(t.market_name, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b"); }},
        {"a later empty market name clears the earlier one",
         {34, 0, 0, 0, 0, 0, 0, 1, 0, 'x', 0, 0, 0, 0, 34, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, bit(33),
         [](const ThingType& t) { EXPECT_FALSE(t.market_name); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DatFile f(100);
        // Bytes go in one at a time because an initializer_list can't be made from a vector.
        for (auto b : c.flag_bytes) f.raw({b});
        // Sprite id 3 acts as a marker: if a payload were read one byte too long or too short, the
        // frame group would shift and this id would not come out intact.
        f.raw({0xFF, 1, 1, 1, 1, 1, 1, 1}).u16(3);
        const auto things = parse_dat(f.bytes());
        ASSERT_TRUE(things) << to_string(things.error());
        const ThingType* t = things->get(ThingCategory::Item, 100);
        ASSERT_NE(t, nullptr);
        // Compares the whole mask, so a stray extra bit fails as well as a missing one.
        EXPECT_EQ(t->flags, c.flags);
        EXPECT_EQ(t->sprites, std::vector<std::uint16_t>{3}) << "the frame group follows the payloads";
        if (c.check) c.check(*t);
    }
}

TEST(ParseDat, FrameGroupReadsTheExactSizeByteOnlyForLargeThings) {
    // 2x1: one skipped byte (99) before layers. Width 0: no sprites, the rest of the group still read.
    const auto things = parse_dat(DatFile(102)
                                      .raw({0xFF, 1, 1, 2, 3, 1, 1, 1})
                                      .u16(1).u16(2).u16(3).u16(4).u16(5).u16(6)
                                      .raw({0xFF, 2, 1, 99, 1, 1, 1, 1, 1})
                                      .u16(10).u16(11)
                                      .raw({0xFF, 0, 4, 9, 9, 9, 9, 9, 9})
                                      .bytes())
                            .value();
    const ThingType& a = *things.get(ThingCategory::Item, 100);
    EXPECT_EQ(a.layers, 2);
    EXPECT_EQ(a.pattern_x, 3);
    EXPECT_EQ(a.sprites.size(), 6u);
    // With 2 layers and 3 columns of pattern_x, layer 1 and column 2 give 1 + 2 * 2 = 5, the sixth
    // id. On the next line layer 1 and column 0 give index 1, the second id.
    EXPECT_EQ(a.sprites[a.sprite_index(0, 0, 1, 2, 0, 0, 0)], 6);
    EXPECT_EQ(a.sprites[a.sprite_index(0, 0, 1, 0, 0, 0, 0)], 2);
    const ThingType& b = *things.get(ThingCategory::Item, 101);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.layers, 1) << "the exact-size byte is skipped";
    EXPECT_EQ(b.sprites, (std::vector<std::uint16_t>{10, 11}));
    const ThingType& c = *things.get(ThingCategory::Item, 102);
    EXPECT_EQ(c.height, 4);
    EXPECT_EQ(c.phases, 9);
    EXPECT_TRUE(c.sprites.empty());
}

TEST(ParseDat, SpriteIndexPutsWidthFastestAndPhaseSlowest) {
    ThingType t;
    // The sizes multiply to 288 cells. Each stride is the product of the sizes before it: 1, 2, 4,
    // 8, 32, then 96 for pattern_z. As pattern_z is 1, the phase stride is 96 too.
    t.width = 2, t.height = 2, t.layers = 2, t.pattern_x = 4, t.pattern_y = 3, t.pattern_z = 1, t.phases = 3;
    EXPECT_EQ(t.sprite_index(1, 0, 0, 0, 0, 0, 0), 1u);
    EXPECT_EQ(t.sprite_index(0, 1, 0, 0, 0, 0, 0), 2u);
    EXPECT_EQ(t.sprite_index(0, 0, 1, 0, 0, 0, 0), 4u);
    EXPECT_EQ(t.sprite_index(0, 0, 0, 1, 0, 0, 0), 8u);
    EXPECT_EQ(t.sprite_index(0, 0, 0, 0, 1, 0, 0), 32u);
    EXPECT_EQ(t.sprite_index(0, 0, 0, 0, 0, 0, 1), 96u);
    // 1 + 2 + 4 + 3 * 8 + 2 * 32 + 0 + 2 * 96 = 287, one less than the cell count.
    EXPECT_EQ(t.sprite_index(1, 1, 1, 3, 2, 0, 2), 287u) << "the last cell";
}

TEST(ParseDat, SpriteCountLimit) {
    // 16 x 16 x 16 = 4096 is accepted; 4097 = 17 x 241 fails with the thing's id and an all-ones count.
    Bytes ok = DatFile(100).raw({0xFF, 16, 16, 0, 16, 1, 1, 1, 1}).bytes();
    // Adds two bytes for each of the 4096 ids. The amount must be exact, since fewer bytes end
    // early and more count as trailing.
    ok.resize(ok.size() + 2 * 4096, 0);
    const auto things = parse_dat(ok);
    ASSERT_TRUE(things) << to_string(things.error());
    EXPECT_EQ(things->get(ThingCategory::Item, 100)->sprites.size(), 4096u);

    // No sprite ids follow the frame group, so getting TooManySprites instead of UnexpectedEnd
    // shows that the count is checked before any id is read.
    const auto too_many = parse_dat(DatFile(100, 0).raw({0xFF, 1, 1, 17, 241, 1, 1, 1}).bytes());
    const DatError expected{DatError::TooManySprites{100, std::numeric_limits<std::size_t>::max()}};
    EXPECT_EQ(too_many.error(), expected);
    EXPECT_EQ(to_string(too_many.error()), "thing 100 declares too many sprites (18446744073709551615)");

    const auto outfit = parse_dat(DatFile(99, 1).raw({0xFF, 255, 255, 0, 255, 255, 255, 255, 255}).bytes());
    EXPECT_EQ(outfit.error(), (DatError{DatError::TooManySprites{1, std::numeric_limits<std::size_t>::max()}}))
        << "an overflowing product is still only too many";
}

TEST(ParseDat, TrailingBytesAreADesync) {
    Bytes data = DatFile(0, 0, 0, 1).plain(1).bytes();
    data.push_back(0);
    const auto r = parse_dat(data);
    EXPECT_EQ(r.error(), (DatError{DatError::TrailingBytes{1}}));
    EXPECT_EQ(to_string(r.error()), "1 trailing bytes after parse (desync)");
}

TEST(ParseDat, TruncatedValuesNameTheirOwnOffset) {
    struct Case {
        const char* name;
        Bytes data;
        std::size_t offset;
    };
    // Record data starts at offset 12, after the header. For the text bytes, the flag is at 12,
    // three numbers fill 13 to 18 and the length 19 to 20, so the text begins at 21. For the
    // second category, a plain record takes 10 bytes, hence 22.
    const std::vector<Case> cases = {
        {"flag byte", DatFile(100).bytes(), 12},
        {"ground speed payload", DatFile(100).raw({0, 1}).bytes(), 13},
        {"second light number", DatFile(100).raw({22, 1, 0, 2}).bytes(), 15},
        {"text length field", DatFile(100).raw({34, 0, 0, 0, 0, 0, 0, 5}).bytes(), 19},
        {"text bytes", DatFile(100).raw({34, 0, 0, 0, 0, 0, 0, 5, 0, 'a', 'b'}).bytes(), 21},
        {"the fourth u16 of byte 39's skipped block", DatFile(100).raw({39, 1, 2, 3, 4, 5, 6, 7}).bytes(), 19},
        {"frame group byte", DatFile(100).raw({0xFF, 2, 2}).bytes(), 15},
        {"sprite id", DatFile(100).raw({0xFF, 2, 1, 0, 1, 1, 1, 1, 1, 0, 9}).bytes(), 23},
        {"second category's record", DatFile(100, 1).plain(1).bytes(), 22},
    };
    for (const auto& c : cases) {
        const auto r = parse_dat(c.data);
        ASSERT_FALSE(r) << c.name;
        EXPECT_EQ(r.error(), end_at(c.offset)) << c.name;
        EXPECT_EQ(to_string(r.error()), "unexpected end of dat data at offset " + std::to_string(c.offset));
    }
}

// Every prefix of a file with every kind of payload fails cleanly; every single-byte corruption parses or
// fails with an error, and never reads outside the buffer (the sanitizer build checks that).
TEST(ParseDat, PrefixesAndCorruptionsNeverCrash) {
    // Five records: item 100 holds the payloads and a 2x2 frame group with two phases, so eight
    // sprite ids; the four plain records are item 101, one outfit, one effect and one missile.
    const Bytes full = DatFile(101, 1, 1, 1)
                           .raw({0, 100, 0, 8, 22, 3, 0, 4, 0, 25, 8, 0, 8, 0, 26, 16, 0, 29, 1, 0})
                           .raw({34, 0, 0, 0, 0, 0, 0, 2, 0, 'h', 'i', 0, 0, 0, 0})
                           .raw({39, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xFF})
                           .raw({2, 2, 64, 1, 1, 1, 1, 2})
                           .u16(1).u16(2).u16(3).u16(4).u16(5).u16(6).u16(7).u16(8)
                           .plain(9).plain(10).plain(11).plain(12)
                           .bytes();
    ASSERT_TRUE(parse_dat(full));
    for (std::size_t n = 0; n < full.size(); ++n) {
        const auto r = parse_dat(std::span(full).first(n));
        ASSERT_FALSE(r) << n;
        // A cut must never look like another kind of error. The reported offset may lie before the
        // cut, as a value can be half present, but not after it.
        const auto* end = std::get_if<DatError::UnexpectedEnd>(&r.error().value);
        ASSERT_NE(end, nullptr) << "prefix " << n << ": " << to_string(r.error());
        EXPECT_LE(end->offset, n);
    }
    for (std::size_t i = 0; i < full.size(); ++i) {
        for (std::uint8_t v : {0x00, 0x7F, 0xFF}) {
            Bytes bad = full;
            bad[i] = v;
            (void)parse_dat(bad);
        }
    }
}

TEST(ParseDat, UnflaggedFieldsAreEightItemIds) {
    ThingType t;
    for (std::uint16_t id = 2110; id < 2135; ++id) {
        t.id = id;
        t.category = ThingCategory::Item;
        // The ten ids from 2118 to 2127 without 2120 and 2125 leave eight. The loop starts and
        // ends outside that range to pin both edges, and the same ids as outfits must not count.
        const bool field = id >= 2118 && id <= 2127 && id != 2120 && id != 2125;
        EXPECT_EQ(t.is_unflagged_field(), field) << id;
        t.category = ThingCategory::Outfit;
        EXPECT_FALSE(t.is_unflagged_field()) << id;
    }
}

TEST(LoadDat, MissingFileIsAnIoError) {
    const auto r = load_dat("/nonexistent/things/800/Velka.dat");
    ASSERT_FALSE(r);
    ASSERT_TRUE(std::holds_alternative<DatError::Io>(r.error().value));
    EXPECT_TRUE(to_string(r.error()).starts_with("io error: ")) << to_string(r.error());
}

TEST(ResolveAsset, FollowsTheAssetsDirectoryVariable) {
    ::setenv("KEMU_ASSETS_DIR", "/opt/game-data", 1);
    // The two calls give different answers within one process, so the variable has to be read on
    // each call and not cached.
    EXPECT_EQ(default_dat_path(), std::filesystem::path("/opt/game-data/things/800/Velka.dat"));
    ::setenv("KEMU_ASSETS_DIR", "", 1);
    EXPECT_TRUE(default_dat_path().string().ends_with("assets/things/800/Velka.dat")) << "an empty value is ignored";
    ::unsetenv("KEMU_ASSETS_DIR");
}

}  // namespace
}  // namespace kemu::dat
