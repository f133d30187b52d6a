// The minimap model and its file: absorbing the world, saving, loading every version, and recovering from
// damaged files block by block.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "game/minimap.hpp"
#include "game/support/type_table.hpp"

namespace kemu::game::minimap {
namespace {

using Bytes = std::vector<std::uint8_t>;
using world::Creature;
using world::Item;
using world::Position;
using world::Tile;
using world::WorldMap;

// Goes through the real `save`, so tests built on this helper check writer and reader together,
// while files from `FileBuilder` check the reader alone.
Bytes saved(const Minimap& m) {
    base::ByteWriter w;
    save(m, w);
    return w.take();
}

LoadedMinimap loaded(const Bytes& file) { return load(file); }

// A minimap of `n` squares spread over floors 6 and 7 in no particular order.
Minimap squares(int n) {
    Minimap m;
    for (int i = 0; i < n; ++i) {
        const int k = (i * 7919) % n;  // a permutation for any n not divisible by 7919
        // k % 50 and k / 50 together are unique for each k, so the n squares are distinct. Colours
        // run from 1 to 215, since 0 would mean no colour. For k = 7 the square is (1007, 2000, 7)
        // with colour 8, walkable, pathable and speed 107; every fourth k gets speed 0, the
        // unknown speed.
        m.record_ground({std::uint16_t(1000 + k % 50), std::uint16_t(2000 + k / 50), std::uint8_t(6 + k % 2)},
                        std::uint8_t(1 + k % 215), k % 3 != 0, k % 5 != 0, std::uint16_t(k % 4 == 0 ? 0 : 100 + k));
    }
    return m;
}

// The file's pieces, written by hand so the reader is held to the format independently of `save`.
struct FileBuilder {
    Bytes bytes;

    // The header is 6 bytes, the four magic characters and then the version. Both can be replaced
    // so that a test can build a file the reader must refuse.
    FileBuilder(std::string magic = "KEMM", std::uint16_t version = 4) {
        bytes.assign(magic.begin(), magic.end());
        u16(version);
    }
    FileBuilder& u8(std::uint8_t v) { bytes.push_back(v); return *this; }
    // Low byte first, spelled out with shifts so the bytes do not depend on the machine. `u32`
    // builds on this by writing its low half first: 1025 becomes 1, 4, 0, 0.
    FileBuilder& u16(std::uint16_t v) { return u8(std::uint8_t(v)).u8(std::uint8_t(v >> 8)); }
    FileBuilder& u32(std::uint32_t v) { return u16(std::uint16_t(v)).u16(std::uint16_t(v >> 16)); }
    FileBuilder& raw(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); return *this; }
    // A block of records with its true count and checksum unless told otherwise.
    FileBuilder& block(const Bytes& records, std::size_t record_size, std::optional<std::uint32_t> count = {},
                       std::optional<std::uint32_t> checksum = {}) {
        // A block header is 12 bytes: this marker, the count and the checksum. The skipped byte
        // totals expected in the tests below are built from that size.
        raw({'B', 'L', 'K', 0});
        // The division is evaluated even when a count is passed in, so `record_size` must not be
        // 0. That is why the test of a zero count still passes 9.
        u32(count.value_or(std::uint32_t(records.size() / record_size)));
        // The checksum covers the record bytes only. A false count therefore leaves the stored
        // checksum correct for the records really written.
        u32(checksum.value_or(fnv1a(records)));
        return raw(records);
    }
};

// The optional parts decide the record's length, and so the version it fits: 6 bytes for version
// 2, 7 with flags for version 3, 9 with flags and speed for version 4. A speed without flags would
// give 8 bytes, which matches none of them.
Bytes record(std::uint16_t x, std::uint16_t y, std::uint8_t z, std::uint8_t color,
             std::optional<std::uint8_t> flags = {}, std::optional<std::uint16_t> speed = {}) {
    Bytes b{std::uint8_t(x), std::uint8_t(x >> 8), std::uint8_t(y), std::uint8_t(y >> 8), z, color};
    if (flags) b.push_back(*flags);
    if (speed) b.push_back(std::uint8_t(*speed)), b.push_back(std::uint8_t(*speed >> 8));
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(MinimapFile, SavesSortedBlocksOf1024) {
    const Minimap m = squares(2500);
    const Bytes file = saved(m);
    // 2500 squares need three blocks, so the size is 6 + 36 + 22500 = 22542 bytes. This is an
    // ASSERT because the indexing below relies on that length.
    ASSERT_EQ(file.size(), 6u + 3 * 12 + 2500 * 9);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{'K', 'E', 'M', 'M', 4, 0}));

    // Blocks of 1024, 1024 and 452 records, in (z, x, y) order across the blocks.
    std::vector<std::tuple<int, int, int>> order;
    std::size_t pos = 6;
    for (const std::uint32_t expected : {1024u, 1024u, 452u}) {
        ASSERT_EQ(Bytes(file.begin() + pos, file.begin() + pos + 4), (Bytes{'B', 'L', 'K', 0}));
        const std::uint32_t count = file[pos + 4] | file[pos + 5] << 8 | file[pos + 6] << 16 | file[pos + 7] << 24;
        EXPECT_EQ(count, expected);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t r = pos + 12 + i * 9;
            // A record stores x, y, z, but the key is rebuilt as (z, x, y) because that is the
            // order tuples must compare in for the sort check.
            order.emplace_back(file[r + 4], file[r] | file[r + 1] << 8, file[r + 2] | file[r + 3] << 8);
        }
        pos += 12 + count * 9;
    }
    // `order` runs across all three blocks, so this also fails if each block were sorted only
    // within itself. Together with the check for equal neighbours it proves that no square is
    // written twice.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());

    // With no squares the file is the bare header, with no empty block after it; the reader counts
    // a block with a count of 0 as bad.
    EXPECT_EQ(saved(Minimap{}), (Bytes{'K', 'E', 'M', 'M', 4, 0}));
}

TEST(MinimapFile, AFewThousandSquaresComeBackAsTheyWere) {
    const Minimap m = squares(3001);
    const LoadedMinimap back = loaded(saved(m));
    EXPECT_EQ(back.minimap.tiles, m.tiles);
    // 3001 records fill blocks of 1024, 1024 and 953. The report lists good blocks, bad blocks,
    // records kept, whether the header was recognised and, last, the bytes skipped, which are left
    // out here because none are expected.
    EXPECT_EQ(back.report, (MinimapLoadReport{3, 0, 3001, true}));
    EXPECT_EQ(back.minimap.revision, 3001u);  // a load stores through record_ground
}

TEST(MinimapFile, ReadsEveryVersion) {
    struct Case {
        const char* name;
        std::uint16_t version;
        Bytes record;
        MmTile tile;
    };
    // Bit 0 of the flags grants walking. The version 4 row sets both bits and comes back walkable
    // but not pathable, so bit 1 there denies paths. Fields a version lacks are filled in: speed
    // becomes 0, and version 2 squares count as walkable and pathable.
    const Case cases[] = {
        {"version 2 records are walkable and pathable without speed", 2, record(100, 200, 7, 12), {12, true, true, 0}},
        {"version 3 flags: walkable", 3, record(100, 200, 7, 12, 0b01), {12, true, true, 0}},
        {"version 3 flags: neither", 3, record(100, 200, 7, 12, 0b10), {12, false, false, 0}},
        {"version 4 with a ground speed", 4, record(100, 200, 7, 12, 0b11, 220), {12, true, false, 220}},
    };
    for (const Case& c : cases) {
        const LoadedMinimap back = loaded(FileBuilder("KEMM", c.version).block(c.record, c.record.size()).bytes);
        EXPECT_EQ(back.report, (MinimapLoadReport{1, 0, 1, true})) << c.name;
        ASSERT_EQ(back.minimap.tiles.size(), 1u) << c.name;
        EXPECT_EQ(back.minimap.tiles.at({100, 200, 7}), c.tile) << c.name;

        // In every version a block with a wrong checksum is skipped and the next one still found.
        Bytes other = c.record;
        // Changes the low byte of x, so the damaged block describes square (101, 200, 7). If the
        // reader kept it by mistake, the record count would be 2 instead of 1.
        other[0] = 101;
        const LoadedMinimap resynced = loaded(FileBuilder("KEMM", c.version)
                                                  .block(other, other.size(), {}, 0xDEADBEEF)
                                                  .block(c.record, c.record.size())
                                                  .bytes);
        // The skipped block is its 12-byte header and its one record.
        EXPECT_EQ(resynced.report, (MinimapLoadReport{1, 1, 1, true, 12 + other.size()})) << c.name;
        EXPECT_TRUE(resynced.minimap.tiles.contains({100, 200, 7})) << c.name;
    }
    const Minimap v2 = loaded(FileBuilder("KEMM", 2).block(record(100, 200, 7, 12), 6).bytes).minimap;
    EXPECT_EQ(v2.color_at({100, 200, 7}), 12);
    EXPECT_EQ(v2.walkable_at({100, 200, 7}), true);
    EXPECT_EQ(v2.pathable_at({100, 200, 7}), true);
    // A stored speed of 0 is reported as unknown, not as a speed of zero. The lookups at (100,
    // 201, 7) likewise give no value for a square never seen, which callers can tell apart from
    // `false`.
    EXPECT_EQ(v2.ground_speed_at({100, 200, 7}), std::nullopt);
    EXPECT_EQ(v2.walkable_at({100, 201, 7}), std::nullopt);
    EXPECT_EQ(v2.color_at({100, 201, 7}), std::nullopt);
}

TEST(MinimapFile, UnrecognisedFilesLoadEmpty) {
    const Bytes good_block = FileBuilder().block(record(1, 2, 7, 5, 1, 0), 9).bytes;
    // Cuts off the 6-byte header and keeps a valid block, so in the cases below only the magic or
    // the version can be the reason nothing is loaded.
    const Bytes blocks(good_block.begin() + 6, good_block.end());
    const Bytes cases[] = {
        {},
        {'K', 'E', 'M'},
        {'K', 'E', 'M', 'M', 4},
        FileBuilder("KEMM", 5).raw(blocks).bytes,
        FileBuilder("KEMM", 1).raw(blocks).bytes,
        FileBuilder("kemm", 4).raw(blocks).bytes,
    };
    for (const Bytes& file : cases) {
        const LoadedMinimap back = loaded(file);
        EXPECT_EQ(back.report, MinimapLoadReport{}) << file.size();
        EXPECT_TRUE(back.minimap.tiles.empty());
        EXPECT_EQ(back.minimap.revision, 0u);
    }
    // A supported header with no blocks is a recognised file that happens to be empty, unlike the
    // cases above.
    EXPECT_EQ(loaded(FileBuilder().bytes).report, (MinimapLoadReport{0, 0, 0, true}));
}

TEST(MinimapFile, ADamagedBlockCostsOnlyItself) {
    const Bytes a = record(1, 1, 7, 10, 1, 0), b = record(2, 2, 7, 20, 1, 0), c = record(3, 3, 7, 30, 1, 0);
    struct Case {
        const char* name;
        Bytes file;
        MinimapLoadReport report;
        std::vector<Position> kept;
    };
    // Each damaged block is skipped from its marker to the next marker found, never by the length
    // it claims. With a count of 2, the 18 bytes taken as records would run into the next block's
    // header and fail the checksum, yet that next block is still found and only 12 + 9 = 21 bytes
    // are lost. Stray bytes add to the skipped total but not to the bad blocks, since no full
    // marker begins them.
    const Case cases[] = {
        {"a wrong checksum", FileBuilder().block(a, 9, {}, 12345).block(b, 9).bytes, {1, 1, 1, true, 21}, {{2, 2, 7}}},
        {"a count of 0", FileBuilder().block({}, 9, 0).block(b, 9).bytes, {1, 1, 1, true, 12}, {{2, 2, 7}}},
        {"a count above 1024", FileBuilder().block(a, 9, 1025).block(b, 9).bytes, {1, 1, 1, true, 21}, {{2, 2, 7}}},
        {"a count past the end of the file", FileBuilder().block(b, 9).block(a, 9, 0xFFFFFFFF).bytes,
         {1, 1, 1, true, 21}, {{2, 2, 7}}},
        {"a count past the next block", FileBuilder().block(a, 9, 2).block(b, 9).bytes, {1, 1, 1, true, 21},
         {{2, 2, 7}}},
        {"garbage before a block", FileBuilder().raw({'B', 'L', 0xFF, 'B', 'L', 'K'}).block(b, 9).bytes,
         {1, 0, 1, true, 6}, {{2, 2, 7}}},
        {"garbage after the last block", FileBuilder().block(b, 9).raw({1, 2, 3}).bytes, {1, 0, 1, true, 3},
         {{2, 2, 7}}},
        {"a block header cut short", FileBuilder().block(b, 9).raw({'B', 'L', 'K', 0, 1, 0, 0, 0}).bytes,
         {1, 1, 1, true, 8}, {{2, 2, 7}}},
        {"records out of order are all kept", FileBuilder().block(concat({c, a, b}), 9).bytes, {1, 0, 3, true},
         {{1, 1, 7}, {2, 2, 7}, {3, 3, 7}}},
        {"z above 15 and colour 0 are skipped, not bad",
         FileBuilder().block(concat({record(5, 5, 16, 9, 1, 0), record(6, 6, 7, 0, 1, 0), b}), 9).bytes,
         {1, 0, 1, true}, {{2, 2, 7}}},
    };
    for (const Case& c : cases) {
        const LoadedMinimap back = loaded(c.file);
        EXPECT_EQ(back.report, c.report) << c.name;
        // The size check together with the lookups below pins the exact set of squares, so a
        // record kept from a damaged block would show up here.
        EXPECT_EQ(back.minimap.tiles.size(), c.kept.size()) << c.name;
        for (const Position& p : c.kept) EXPECT_TRUE(back.minimap.tiles.contains(p)) << c.name;
    }
}

TEST(MinimapFile, ATruncatedFileKeepsItsWholeBlocks) {
    const Bytes file = saved(squares(2500));
    // Offsets where the header and each whole block end: 6, 9234, 18462 and 22542. A full block
    // takes 12 + 1024 * 9 = 9228 bytes.
    const std::size_t ends[] = {6, 6 + 12 + 1024 * 9, 6 + 2 * (12 + 1024 * 9), file.size()};
    for (std::size_t b = 0; b + 1 < std::size(ends); ++b) {
        const std::uint32_t whole = std::uint32_t(b);
        // Only full blocks can come before a cut, because the short block of 452 records is last
        // and every cut falls before its end.
        const std::uint32_t records = whole == 0 ? 0 : whole == 1 ? 1024 : 2048;
        // At the boundary itself, inside the next block's marker, its header and its records.
        struct Cut {
            std::size_t at;
            std::uint32_t bad;
        };
        // A cut block counts as bad only once its 4-byte marker is complete, so 3 bytes are mere
        // leftovers and 4 are a bad block. An offset of 20 leaves 8 of the first record's 9 bytes,
        // and the last cut lacks a single byte; even then none of the block's records are kept.
        const Cut cuts[] = {{ends[b], 0}, {ends[b] + 3, 0}, {ends[b] + 4, 1}, {ends[b] + 11, 1}, {ends[b] + 12, 1},
                            {ends[b] + 20, 1}, {ends[b + 1] - 1, 1}};
        for (const Cut& cut : cuts) {
            const LoadedMinimap back = loaded(Bytes(file.begin(), file.begin() + std::ptrdiff_t(cut.at)));
            // What follows the whole blocks is the cut one's bytes.
            EXPECT_EQ(back.report, (MinimapLoadReport{whole, cut.bad, records, true, cut.at - ends[b]}))
                << "cut at " << cut.at;
            EXPECT_EQ(back.minimap.tiles.size(), records) << "cut at " << cut.at;
        }
    }
    EXPECT_EQ(loaded(file).report, (MinimapLoadReport{3, 0, 2500, true}));
}

// The squares are kept in blocks: whatever is stored, overwritten and removed reads back exactly as a plain
// table of squares would hold it, on block edges, on the map's edges and on the first and last floors.
TEST(MinimapTiles, ReadBackAsAPlainTableAfterStoresOverwritesAndRemovals) {
    // The fixed seed makes a failing step number repeatable with the same standard library.
    std::mt19937 random(11);
    const auto pick = [&](std::initializer_list<int> values) {
        return *(values.begin() + std::uniform_int_distribution<int>(0, int(values.size()) - 1)(random));
    };
    const auto coordinate = [&] {
        // Gives 0 to 15 or 65520 to 65535, the two ends of the 16-bit range. With three floors
        // that is 32 * 32 * 3 = 3072 possible squares, few enough for 4000 steps to hit many of
        // them again.
        return std::uint16_t(pick({0, 65520}) + std::uniform_int_distribution<int>(0, 15)(random));
    };
    std::map<std::tuple<int, int, int>, MmTile> table;  // (z, x, y), the order a walk over the minimap keeps
    Minimap m;
    for (int step = 0; step < 4000; ++step) {
        const Position p{coordinate(), coordinate(), std::uint8_t(pick({0, 7, 15}))};
        const auto key = std::tuple<int, int, int>(p.z, p.x, p.y);
        // Mostly removals once the table has grown, so blocks empty out and fill again.
        if (std::uniform_int_distribution<int>(0, 99)(random) < (step < 2000 ? 30 : 70)) {
            // `erase` must report whether the square was there, so removing an unknown square is
            // exercised too and has to return false.
            EXPECT_EQ(m.tiles.erase(p), table.erase(key) == 1) << step;
        } else {
            // The few possible values make it likely that a square is sometimes stored again
            // exactly as it was, the case where `record_ground` must return false.
            const MmTile tile{std::uint8_t(pick({1, 2, 215})), pick({0, 1}) == 1, true, std::uint16_t(pick({0, 90}))};
            // Has to be worked out before the table is updated, or every store would look
            // unchanged. The `contains` test comes first so that `table[key]` never inserts an
            // entry.
            const bool changed = !table.contains(key) || table[key] != tile;
            table[key] = tile;
            EXPECT_EQ(m.record_ground(p, tile.color, tile.walkable, tile.pathable, tile.ground_speed), changed) << step;
        }
        ASSERT_EQ(m.tiles.size(), table.size()) << step;
    }
    // Every position of the area, known or not.
    for (const std::uint8_t z : {std::uint8_t{0}, std::uint8_t{7}, std::uint8_t{15}}) {
        for (const int x0 : {0, 65520}) {
            for (const int y0 : {0, 65520}) {
                for (int i = 0; i < 16 * 16; ++i) {
                    // Walks a 16 by 16 corner row by row: i = 17 is (x0 + 1, y0 + 1). Over all
                    // corners and floors this covers every position the steps could have touched,
                    // so stray squares are found as well as lost ones.
                    const Position p{std::uint16_t(x0 + i % 16), std::uint16_t(y0 + i / 16), z};
                    const auto it = table.find({p.z, p.x, p.y});
                    const MmTile* found = m.tiles.find(p);
                    ASSERT_EQ(found != nullptr, it != table.end()) << p.x << "," << p.y << "," << int(z);
                    if (found != nullptr) {
                        EXPECT_EQ(*found, it->second);
                    }
                }
            }
        }
    }
    // The walk visits the known squares in (z, x, y) order.
    std::vector<std::pair<std::tuple<int, int, int>, MmTile>> walked;
    m.tiles.for_each([&](Position p, const MmTile& t) { walked.push_back({{p.z, p.x, p.y}, t}); });
    EXPECT_EQ(walked, (std::vector<std::pair<std::tuple<int, int, int>, MmTile>>(table.begin(), table.end())));
    // Equal squares make equal minimaps, however they came about; removing them all leaves nothing behind.
    Minimap fresh;
    // Rebuilds the same squares in reverse order and without any removals. Equality must not
    // depend on insertion order or on blocks that filled and emptied along the way.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        const auto& [z, x, y] = it->first;
        fresh.tiles[{std::uint16_t(x), std::uint16_t(y), std::uint8_t(z)}] = it->second;
    }
    EXPECT_TRUE(fresh.tiles == m.tiles);
    for (const auto& [key, tile] : table) {
        const auto& [z, x, y] = key;
        EXPECT_TRUE(m.tiles.erase({std::uint16_t(x), std::uint16_t(y), std::uint8_t(z)}));
    }
    // Compares with a store that never held anything, so storage left over from emptied blocks
    // must not make the two differ.
    EXPECT_TRUE(m.tiles == TileStore{});
    // Floor 16 is beyond the last one that is kept; asking for it must give an empty result rather
    // than fail.
    for (const std::uint8_t z : {std::uint8_t{0}, std::uint8_t{7}, std::uint8_t{15}, std::uint8_t{16}}) {
        EXPECT_TRUE(m.tiles.floor(z).empty()) << int(z);
    }
}

// Item ids of the absorbing fixture.
constexpr std::uint16_t grass = 100;   // colour 24, speed 120
constexpr std::uint16_t tree = 101;    // colour 12, blocks walking and paths
constexpr std::uint16_t field = 102;   // blocks paths only, no colour
constexpr std::uint16_t blank = 103;   // colour 0: none
constexpr std::uint16_t bright = 104;  // colour 216: none
constexpr std::uint16_t mud = 105;     // colour 30, speed 200

const dat::Things& things() {
    namespace flag = dat::flag;
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the run. `mud` has a speed without the ground flag, which shows that the speed is
    // taken from the item whatever its flags say.
    static const dat::Things table = testing::item_table({
        {.id = grass, .flags = {flag::ground}, .ground_speed = 120, .minimap_color = 24},
        {.id = tree, .flags = {flag::blocks_walking, flag::blocks_path}, .minimap_color = 12},
        {.id = field, .flags = {flag::blocks_path}},
        {.id = blank, .minimap_color = 0},
        {.id = bright, .minimap_color = 216},
        {.id = mud, .ground_speed = 200, .minimap_color = 30},
    });
    return table;
}

TEST(MinimapAbsorb, RemembersTheCentreFloorOfTheWorld) {
    Creature someone;
    someone.id = 7;
    struct Case {
        const char* name;
        Tile tile;
        std::optional<MmTile> remembered;
    };
    // Items are listed from the bottom up. Colour comes from the last item with one in range,
    // speed from the first item that has one, and a blocking flag on any item counts. So mud under
    // grass gives colour 24 with speed 200. Without a usable colour the square is not remembered
    // at all, even if it blocks paths, and an id absent from the table is passed over.
    const Case cases[] = {
        {"a ground", Tile{Item{grass, 0}}, MmTile{24, true, true, 120}},
        {"the topmost colour wins", Tile{Item{grass, 0}, Item{tree, 0}}, MmTile{12, false, false, 120}},
        {"colours out of range are none", Tile{Item{grass, 0}, Item{blank, 0}, Item{bright, 0}},
         MmTile{24, true, true, 120}},
        {"a field blocks paths only", Tile{Item{grass, 0}, Item{field, 0}}, MmTile{24, true, false, 120}},
        {"the first ground speed counts", Tile{Item{mud, 0}, Item{grass, 0}}, MmTile{24, true, true, 200}},
        {"creatures do not matter", Tile{Item{grass, 0}, someone}, MmTile{24, true, true, 120}},
        {"no ground is needed", Tile{Item{tree, 0}}, MmTile{12, false, false, 0}},
        {"nothing with a colour", Tile{Item{field, 0}, Item{9999, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The centre position fixes the floor that is absorbed, here 7.
        WorldMap map({100, 100, 7});
        map.insert_tile({100, 100, 7}, c.tile);
        map.insert_tile({100, 100, 6}, Tile{Item{grass, 0}});  // another floor: not absorbed
        Minimap m;
        // The return value says whether the minimap changed, so it is false when the only tile on
        // the floor has no colour to remember.
        EXPECT_EQ(absorb_map(m, map, things()), c.remembered.has_value()) << c.name;
        EXPECT_EQ(m.tiles.size(), c.remembered ? 1u : 0u) << c.name;
        if (c.remembered) {
            EXPECT_EQ(m.tiles.at({100, 100, 7}), *c.remembered) << c.name;
        }
    }
}

TEST(MinimapAbsorb, ChangesOnlyWhatChangedAndForgetsLostColours) {
    WorldMap map({100, 100, 7});
    map.insert_tile({100, 100, 7}, Tile{Item{grass, 0}});
    map.insert_tile({101, 100, 7}, Tile{Item{grass, 0}, Item{tree, 0}});
    Minimap m;
    EXPECT_TRUE(absorb_map(m, map, things()));
    // The revision rises by one for each square that changes, not once per call: two new squares
    // make 2, and absorbing the same world again adds nothing.
    EXPECT_EQ(m.revision, 2u);
    EXPECT_FALSE(absorb_map(m, map, things()));
    EXPECT_EQ(m.revision, 2u);

    // The tree goes and the other square loses every colour.
    map.insert_tile({101, 100, 7}, Tile{Item{grass, 0}});
    // The field has no colour, so this square must be dropped from the minimap instead of keeping
    // its old colour. The removal counts as a change, which with the other square takes the
    // revision from 2 to 4.
    map.insert_tile({100, 100, 7}, Tile{Item{field, 0}});
    EXPECT_TRUE(absorb_map(m, map, things()));
    EXPECT_EQ(m.revision, 4u);
    EXPECT_EQ(m.color_at({100, 100, 7}), std::nullopt);
    EXPECT_EQ(m.walkable_at({101, 100, 7}), true);
    // Squares outside the world map stay remembered.
    EXPECT_TRUE(m.record_ground({500, 500, 7}, 3, true, true, 0));
    // Storing identical values reports no change.
    EXPECT_FALSE(m.record_ground({500, 500, 7}, 3, true, true, 0));
    // Absorbing visits what the world map holds and leaves other squares alone, so the one at
    // (500, 500, 7) neither counts as a change nor gets removed.
    EXPECT_FALSE(absorb_map(m, map, things()));
    EXPECT_EQ(m.color_at({500, 500, 7}), 3);
}


// The file holds floors 0 to 15: a minimap that took in a world centred past them would save squares
// that read back as nothing.
TEST(MinimapAbsorb, KeepsOnlyFloorsItsFileHolds) {
    // 15 is the last floor the file holds and 16 the first it does not; 255 is the largest value a
    // floor can have.
    for (const std::uint8_t floor : {std::uint8_t{15}, std::uint8_t{16}, std::uint8_t{44}, std::uint8_t{255}}) {
        SCOPED_TRACE(int{floor});
        const bool held = floor <= 15;
        WorldMap map({100, 200, floor});
        map.insert_tile({100, 200, floor}, Tile{Item{grass, 0}});
        Minimap m;
        // A square on a valid floor is stored first, so the refused floors are checked against a
        // minimap that already has content to preserve.
        EXPECT_TRUE(m.record_ground({100, 100, 7}, 3, true, false, 90));
        EXPECT_EQ(absorb_map(m, map, things()), held);
        // `record_ground` refuses the floor itself, so the limit also holds for callers that do
        // not go through `absorb_map`.
        EXPECT_EQ(m.record_ground({101, 200, floor}, 4, true, true, 0), held);
        // On a held floor there are three squares: the first one, the absorbed one and the one
        // recorded directly. Otherwise only the first remains.
        EXPECT_EQ(m.tiles.size(), held ? 3u : 1u);

        const LoadedMinimap back = loaded(saved(m));
        EXPECT_EQ(back.minimap.tiles, m.tiles) << "a saved minimap reads back as it was";
        // The reader drops records with z above 15 without calling the block bad, so a square
        // saved from such a floor would vanish silently. Matching the record count to the number
        // of squares shows that none did.
        EXPECT_EQ(back.report.records, m.tiles.size());
    }
}
}  // namespace
}  // namespace kemu::game::minimap
