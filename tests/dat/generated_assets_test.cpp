// The generator's files read back through the client's readers, and a few of its byte layouts checked
// by hand, so writer and reader are held to the formats independently.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "assetgen/asset_set.hpp"
#include "assetgen/dat_writer.hpp"
#include "assetgen/ids.hpp"
#include "assetgen/spr_writer.hpp"
#include "dat/spr.hpp"
#include "dat/things.hpp"

namespace kemu::assetgen {
namespace {

using dat::ThingCategory;
using Bytes = std::vector<std::uint8_t>;

// Keeps the generator's raw output beside its parsed form, so tests can compare the two, for
// instance the sprite count with the size of the offset table.
struct Loaded {
    GeneratedThings raw;
    dat::Things things;
    dat::spr::Sprites sprites;
};

// Generated once for the whole executable; every test reads it.
const Loaded& default_set() {
    static const Loaded loaded = [] {
        Loaded l;
        l.raw = generate_things(SetSize::Default);
        auto things = dat::parse_dat(l.raw.dat);
        // ASSERT_ macros need a function returning void, so a parse failure is only recorded here,
        // under whichever test called first. The moves below are guarded for that reason, and on
        // failure the tables stay default-constructed.
        EXPECT_TRUE(things) << dat::to_string(things.error());
        auto sprites = dat::spr::parse_spr(l.raw.spr);
        EXPECT_TRUE(sprites) << dat::spr::to_string(sprites.error());
        if (things) l.things = std::move(*things);
        if (sprites) l.sprites = std::move(*sprites);
        return l;
    }();
    return loaded;
}

// The pointers lead into things.lists, so things must outlive the result. Placeholders and types
// without sprites are left out, which makes the sizes counts of types that can be shown.
std::vector<const dat::ThingType*> drawn(const dat::Things& things, ThingCategory category) {
    std::vector<const dat::ThingType*> out;
    for (const auto& t : things.lists[static_cast<std::size_t>(category)])
        if (!t.placeholder && !t.sprites.empty()) out.push_back(&t);
    return out;
}

TEST(GeneratedAssets, DefaultSetHasEveryFamilyAndDecodes) {
    const Loaded& set = default_set();
    EXPECT_EQ(set.things.signature, dat_signature);
    EXPECT_EQ(set.sprites.signature, spr_signature);
    EXPECT_GE(drawn(set.things, ThingCategory::Item).size(), 400u);
    EXPECT_GE(drawn(set.things, ThingCategory::Outfit).size(), 20u);
    EXPECT_EQ(drawn(set.things, ThingCategory::Effect).size(), 30u);
    EXPECT_EQ(drawn(set.things, ThingCategory::Missile).size(), 10u);
    EXPECT_EQ(set.sprites.offsets.size(), set.raw.sprite_count);

    // Every sprite decodes, and every sprite id a type names exists.
    for (std::uint32_t id = 1; id <= set.sprites.offsets.size(); ++id) {
        const auto px = set.sprites.sprite(static_cast<std::uint16_t>(id));
        ASSERT_TRUE(px) << id << ": " << dat::spr::to_string(px.error());
        // The outer result reports decoding errors, the inner optional a sprite without a picture.
        // Both have to be checked before pixels can be used.
        ASSERT_TRUE(px->has_value()) << "sprite " << id << " is stored but empty";
    }
    // Id 0 passes this check on purpose of the format: the writer hands it out for a blank cell,
    // and it has no table entry.
    for (const auto& list : set.things.lists)
        for (const auto& t : list)
            for (auto sprite : t.sprites) ASSERT_LE(sprite, set.sprites.offsets.size()) << "type " << t.id;
}

TEST(GeneratedAssets, ItemsCarryEveryFlagAndPayload) {
    const Loaded& set = default_set();
    // Collects the union over all types, so each flag has to appear somewhere, not on one
    // particular type.
    std::uint64_t seen = 0;
    bool speed = false, light = false, displacement = false, elevation = false, minimap = false, market = false;
    bool item_displacement = false;
    // Looks at items alone, because the loop over all categories below would also be satisfied by
    // a displaced outfit or effect.
    for (const auto& t : set.things.lists[static_cast<std::size_t>(ThingCategory::Item)])
        item_displacement |= t.displacement.has_value() && t.displacement->x > 0 && t.displacement->y > 0;
    EXPECT_TRUE(item_displacement) << "an item drawn away from its square (flag 24)";
    for (const auto& list : set.things.lists)
        for (const auto& t : list) {
            seen |= t.flags;
            speed |= t.ground_speed.has_value(), light |= t.light.has_value(), displacement |= t.displacement.has_value();
            elevation |= t.elevation.has_value(), minimap |= t.minimap_color.has_value(), market |= t.market_name.has_value();
        }
    // Bit 39 is the one written as file byte 8. Bits 40 to 62 are not demanded here; bit 63,
    // checked next, comes from file byte 64.
    for (unsigned bit = 0; bit <= 39; ++bit) EXPECT_TRUE((seen >> bit) & 1u) << "no type carries flag " << bit;
    EXPECT_TRUE((seen >> 63) & 1u) << "the high, meaningless flag bytes are exercised too";
    EXPECT_TRUE(speed && light && displacement && elevation && minimap && market);
}

TEST(GeneratedAssets, FixedIdsHaveTheirRoles) {
    const auto& things = default_set().things;
    // Returns a copy, and an empty type when the id is missing. The missing id is then reported
    // and the remaining checks still run instead of dereferencing null.
    const auto item = [&](std::uint16_t id) {
        const dat::ThingType* t = things.get(ThingCategory::Item, id);
        EXPECT_NE(t, nullptr) << id;
        return t ? *t : dat::ThingType{};
    };
    struct Case {
        std::uint16_t id;
        unsigned flag;
    };
    const Case cases[] = {
        {ids::grass, dat::flag::ground},       {ids::water, dat::flag::blocks_walking},
        {ids::backpack, dat::flag::container}, {ids::bag, dat::flag::container},
        {ids::vial, dat::flag::fluid_container}, {ids::bucket, dat::flag::fluid_container},
        {ids::flask, dat::flag::fluid_container}, {ids::cask, dat::flag::fluid_container},
        {ids::fire_rune, dat::flag::multi_use}, {ids::healing_rune, dat::flag::multi_use},
        {ids::healing_rune, dat::flag::chargeable}, {ids::fishing_rod, dat::flag::multi_use},
        {ids::gold_coin, dat::flag::stackable}, {ids::pool, dat::flag::splash},
        {ids::wall_torch, dat::flag::hangable},  {ids::lit_torch, dat::flag::light},
    };
    for (const auto& c : cases) EXPECT_TRUE(item(c.id).has_flag(c.flag)) << c.id << " flag " << c.flag;
    // Checks that a speed is present, not its value; an optional holding 0 would pass as well.
    EXPECT_TRUE(item(ids::grass).ground_speed);
    // All ten ids need a picture, including 2120 and 2125, which is_unflagged_field() leaves out.
    for (std::uint16_t id = 2118; id <= 2127; ++id) EXPECT_FALSE(item(id).sprites.empty()) << id;

    // Count- and fluid-dependent pictures need the 4 x 2 patterns the picture rules index.
    for (const auto* t : drawn(things, ThingCategory::Item)) {
        // The 4 x 2 patterns give eight different pictures, and with smaller patterns a picture
        // index computed for this grid would leave the type's sprite list.
        if (t->has_flag(dat::flag::stackable) || t->has_flag(dat::flag::fluid_container) || t->has_flag(dat::flag::splash)) {
            if (t->id == 493) continue;  // the cauldron holds fluid but is drawn as one picture
            EXPECT_EQ(t->pattern_x, 4) << t->id;
            EXPECT_EQ(t->pattern_y, 2) << t->id;
        }
    }
    // Binding the returned copy to a const reference keeps it alive until the end of the test.
    const dat::ThingType& lit = item(ids::lit_torch);
    EXPECT_GE(lit.phases, 2);
    EXPECT_EQ(item(ids::oak_tree).width, 2);
    EXPECT_EQ(item(ids::oak_tree).height, 2);
}

// Outfits are coloured through their masks: every mask pixel must be one of the four pure mask colours
// and sit on a base pixel, or colouring would tint the wrong part or paint into empty space.
TEST(GeneratedAssets, OutfitMasksMatchTheirBase) {
    const Loaded& set = default_set();
    // Turns a decoding error or a missing picture into a zeroed one. As a mask that means no
    // pixels to check; as a base it makes any mask pixel above it fail.
    const auto decode = [&](std::uint16_t id) {
        auto px = set.sprites.sprite(id);
        return px && *px ? **px : dat::spr::SpritePixels{};
    };
    int coloured = 0;
    for (const auto* t : drawn(set.things, ThingCategory::Outfit)) {
        EXPECT_EQ(t->pattern_x, 4) << "four directions: " << t->id;
        EXPECT_GE(t->phases, 2) << "walking phases: " << t->id;
        // Layer 0 is the base and layer 1 the mask, so a type with a single layer has nothing to
        // compare and does not count as coloured.
        if (t->layers < 2) continue;
        ++coloured;
        for (std::size_t x = 0; x < t->pattern_x; ++x)
            for (std::size_t y = 0; y < t->pattern_y; ++y)
                for (std::size_t phase = 0; phase < t->phases; ++phase) {
                    // Base and mask are fetched with identical coordinates except for the layer. A
                    // mask belongs to one direction, pattern_y row and phase, and pairing it with
                    // another would compare different poses.
                    const auto base = decode(t->sprites[t->sprite_index(0, 0, 0, x, y, 0, phase)]);
                    const auto mask = decode(t->sprites[t->sprite_index(0, 0, 1, x, y, 0, phase)]);
                    // Each pixel is four bytes with alpha last, so i + 3 tells whether it is
                    // painted and i / 4 is its number.
                    for (std::size_t i = 0; i < dat::spr::sprite_bytes; i += 4) {
                        if (!mask[i + 3]) continue;
                        const std::array<std::uint8_t, 3> m{mask[i], mask[i + 1], mask[i + 2]};
                        // Yellow, red, green and blue at full strength. The match is exact, so a
                        // blended edge pixel such as 254, 0, 0 fails.
                        const bool pure = m == std::array<std::uint8_t, 3>{255, 255, 0} || m == std::array<std::uint8_t, 3>{255, 0, 0} ||
                                          m == std::array<std::uint8_t, 3>{0, 255, 0} || m == std::array<std::uint8_t, 3>{0, 0, 255};
                        ASSERT_TRUE(pure) << "outfit " << t->id << " pixel " << i / 4;
                        ASSERT_TRUE(base[i + 3]) << "outfit " << t->id << " mask outside its base at pixel " << i / 4;
                    }
                }
    }
    // The players' outfits and the creatures drawn with colour masks.
    EXPECT_GE(coloured, 20);
}

TEST(GeneratedAssets, SameBytesEveryRun) {
    const GeneratedThings a = generate_things(SetSize::Small);
    const GeneratedThings b = generate_things(SetSize::Small);
    EXPECT_EQ(a.dat, b.dat);
    EXPECT_EQ(a.spr, b.spr);
    EXPECT_EQ(a.dat, generate_things(SetSize::Small).dat);
    // The shared set may have been generated long before, with other sizes generated in between,
    // so state left over from an earlier run would show up as a difference.
    EXPECT_EQ(default_set().raw.spr, generate_things(SetSize::Default).spr);
}

TEST(GeneratedAssets, LargeSetFillsUpToItsSpriteCount) {
    // 5000 is a ceiling on the number of sprites. The two checks below accept 4969 to 5000, as a
    // type is added whole or not at all.
    const GeneratedThings large = generate_things(SetSize::Large, 5000);
    EXPECT_LE(large.sprite_count, 5000u);
    EXPECT_GT(large.sprite_count, 5000u - 32) << "filler stops within one type of the target";
    const auto things = dat::parse_dat(large.dat);
    ASSERT_TRUE(things) << dat::to_string(things.error());
    const auto sprites = dat::spr::parse_spr(large.spr);
    ASSERT_TRUE(sprites);
    // lists[0] holds the items in id order, so back() is the item with the highest id.
    const dat::ThingType& last = things->lists[0].back();
    EXPECT_FALSE(last.sprites.empty());
    // Equality holds only if sprite ids are handed out in order and no sprite is stored after
    // those of the last type.
    EXPECT_EQ(last.sprites.back(), large.sprite_count) << "the last filler type names the last sprite";
    EXPECT_TRUE(sprites->sprite(last.sprites.back()).value().has_value());
}

TEST(DatWriter, RecordLayoutByteByByte) {
    ThingDef d;
    // Flags are set by bit number but written as file bytes: bits 0, 21, 33, 39 and 45 become 0,
    // 22, 34, 8 and 46. Each payload follows its own flag byte directly.
    d.set(dat::flag::ground).set(dat::flag::light).set(dat::flag::market).set(dat::flag::chargeable).set(45);
    d.ground_speed = 0x0150;
    d.light_level = 7, d.light_color = 0x00D7;
    d.market_category = 1, d.market_trade_as = 2, d.market_show_as = 3, d.market_name = "Axe";
    d.market_vocation = 4, d.market_level = 5;
    // These bytes are written as they are, without the bit mapping, after the regular flags and
    // before the closing 0xFF.
    d.extra_flag_bytes = {100};
    // Layers and the three pattern sizes keep their defaults, which appear as ones in the expected
    // bytes. The exact-size byte is present because the width is above 1.
    d.width = 2, d.height = 1, d.exact_size = 64, d.phases = 1;
    d.sprites = {0x0102, 0x0304};
    const Bytes expected = {
        0, 0x50, 0x01,                    // ground speed
        22, 7, 0, 0xD7, 0,                // light
        34, 1, 0, 2, 0, 3, 0, 3, 0, 'A', 'x', 'e', 4, 0, 5, 0,  // market
        8,                                // chargeable is file byte 8
        46,                               // bit 45 is byte 46
        100, 0xFF,                        // a meaningless byte, then the end of the list
        2, 1, 64, 1, 1, 1, 1, 1,          // frame group with its exact-size byte
        0x02, 0x01, 0x04, 0x03,
    };
    EXPECT_EQ(encode_record(d), expected);

    DatContent content;
    content.signature = 0x01020304;
    // With no items the stored maximum is 99, since item ids start at 100; the other categories
    // store 0. The signature is written low byte first.
    const Bytes header = {4, 3, 2, 1, 99, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(encode_dat(content), header) << "empty lists keep only their placeholders";
}

TEST(SprWriter, FileLayoutByteByByte) {
    SpriteSheet sheet;
    // 1024 pixels of four bytes each, all with alpha 0.
    std::vector<std::uint8_t> px(4096, 0);
    EXPECT_EQ(sheet.add(px), 0) << "a blank sprite is the empty cell";
    // Pixels 1 and 2 coloured, then pixel 40; the rest stays transparent and is not written.
    const auto paint = [&](std::size_t i, std::uint8_t v) { px[i * 4] = v, px[i * 4 + 1] = v + 1, px[i * 4 + 2] = v + 2, px[i * 4 + 3] = 255; };
    paint(1, 10), paint(2, 20), paint(40, 30);
    // The blank sprite above used up no id, so the first stored sprite gets 1.
    EXPECT_EQ(sheet.add(px), 1);
    // The address is 10: four bytes of signature, two of count and four for the single table
    // entry. Each run holds a transparent count, a coloured count and three bytes per coloured
    // pixel. The first skips pixel 0 and colours two, 4 + 6 = 10 bytes; the second skips pixels 3
    // to 39, 37 in all, and colours one, 4 + 3 = 7 bytes. Together they make the 17.
    const Bytes expected = {
        0x56, 0x4C, 0x50, 0x53,  // signature
        1, 0,                    // one sprite
        10, 0, 0, 0,             // its address: right after the table
        0xFF, 0x00, 0xFF,        // colour key
        17, 0,                   // run bytes
        1, 0, 2, 0, 10, 11, 12, 20, 21, 22,
        37, 0, 1, 0, 30, 31, 32,
    };
    EXPECT_EQ(sheet.encode(spr_signature), expected);
    const auto back = dat::spr::parse_spr(sheet.encode(spr_signature)).value().sprite(1).value().value();
    // Compares alpha as well, which the file does not store: the reader must give 255 to coloured
    // pixels and zeros to skipped ones, including those after the last run.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), px.begin()));
}

// A file that can't be opened gives an empty string, so the content checks fail on a missing file
// without a separate existence test.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(WriteAssets, WritesACompleteDirectory) {
    char tmpl[] = "/tmp/vandel-assets-XXXXXX";
    // mkdtemp replaces the X characters in place, so the template must be a writable array, and
    // root may only be built from it afterwards.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path root = tmpl;
    AssetOptions options;
    options.size = SetSize::Small;
    ASSERT_TRUE(write_assets(root, options));
    EXPECT_TRUE(dat::load_dat(root / "things/800/Velka.dat"));
    EXPECT_TRUE(dat::spr::load_spr(root / "things/800/Velka.spr"));
    EXPECT_EQ(slurp(root / "server.cfg"), "127.0.0.1\n7171\n");
    EXPECT_TRUE(slurp(root / "update.cfg").starts_with("https://"));
    for (const char* font : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"})
        EXPECT_GT(std::filesystem::file_size(root / "fonts" / font), 10000u) << font;
    EXPECT_NE(slurp(root / "things/800/catalog.txt").find("item\t100\tgrass\t"), std::string::npos);

    // Only the font directory changes, and it does not exist. The second call must therefore fail,
    // and its message must name the font it could not get.
    options.font_dir = root / "no-fonts-here";
    const auto failed = write_assets(root, options);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().find("DejaVuSans.ttf"), std::string::npos) << failed.error();
    std::filesystem::remove_all(root);
}

// The build leaves the generated directory in the build tree, usable as KEMU_ASSETS_DIR.
TEST(WriteAssets, TheBuildLeavesAnAssetsDirectory) {
    ::setenv("KEMU_ASSETS_DIR", VANDEL_GENERATED_ASSETS_DIR, 1);
    // Loads through the default path functions, so the variable has to be set first; this covers
    // path lookup and file content together.
    const auto things = dat::load_dat(dat::default_dat_path());
    ASSERT_TRUE(things) << dat::to_string(things.error());
    const auto sprites = dat::spr::load_spr(dat::spr::default_spr_path());
    ASSERT_TRUE(sprites) << dat::spr::to_string(sprites.error());
    // Compares parsed types rather than file bytes. A generator change without regenerated files
    // in the build tree shows up here.
    EXPECT_EQ(things->lists, default_set().things.lists) << "the build's files are the default set";
    ::unsetenv("KEMU_ASSETS_DIR");
}

}  // namespace
}  // namespace kemu::assetgen
