// Map descriptions and map messages: what each writes into the world map, and that each reads exactly
// its bytes (a known message after it in the same frame is still applied).

#include <gtest/gtest.h>

#include <map>

#include "game/map_description.hpp"
#include "game/opcodes/map.hpp"
#include "game/opcodes/things.hpp"
#include "support/map_fixture.hpp"
#include "support/state_diff.hpp"
#include "support/wire_bytes.hpp"

namespace kemu::game {
namespace {

using namespace testing;
using world::Creature;
using world::Item;
using world::Position;
using world::Tile;
using world::WorldMap;

// Runs server messages through the decoder and compares the client state they leave with one built
// separately. A ServerMap holds squares in wire form, the mw writers turn them into message bytes,
// and run_frame or read_floor_block applies those to a WorldMap and a name table; expected_map and
// client_tile give the other side of the comparison. Session keeps its state and names between
// runs, so a full map can be followed by a move or a scroll that depends on it. The type table is
// built once, on first use, and shared by the tests.
const dat::Things& map_things() {
    static const dat::Things table = tiny_things();
    return table;
}

constexpr std::uint32_t player = 0x10000001;

// run puts the sentinel, message 0x82, behind the message under test. A decoder that took too many
// or too few bytes would spoil the sentinel, so the tests look for 0x82 at the end of the applied
// list and for the world light {42, 7} that it sets.
struct Session {
    GameState state;
    CreatureNames names;
    Session() { state.player_id = player; }
    MapFrameRun run(const Bytes& message) { return run_frame(cat({message, sentinel()}), state, names, map_things()); }
};

// Grounds everywhere on floors 6 and 7 near (100, 100), each telling its square by its count:
// stackable items carry a count byte.
ServerMap grounds_around(int cx, int cy) {
    // The count is x * 7 + y * 3 + z cut to one byte: at (100, 100, 7) that is 1007, kept as 239.
    // One step east adds 7, one step south 3 and one floor down 1, so a strip stored one square
    // off shows up as wrong counts.
    ServerMap m;
    for (int z : {6, 7})
        for (int x = cx - 20; x <= cx + 20; ++x)
            for (int y = cy - 20; y <= cy + 20; ++y)
                m.put(x, y, z, {mw::WireItem{item::stackable, std::uint8_t((x * 7 + y * 3 + z) & 0xFF)}});
    return m;
}

// Has to use the same formula as grounds_around, because the scroll test compares tiles that came
// from there with this one.
Tile ground_at(int x, int y, int z) { return Tile{Item{item::stackable, std::uint8_t((x * 7 + y * 3 + z) & 0xFF)}}; }

// The squares described around the centre, square by square: on a floor of its range, in the 18 x 14 cells.
bool in_aware_area(Position centre, Position p) {
    // A position has to pass both tests: its floor within the range for the centre's floor, both
    // ends included, and a cell on the screen. A square such as (200, 200, 7) seen from (100, 100,
    // 7) passes the first and fails the second.
    const world::FloorRange floors = world::floor_range(centre.z);
    return int{p.z} >= floors.lo && int{p.z} <= floors.hi && world::screen_tile_at(centre, p).has_value();
}

// The client map the server map should become around a centre: every aware square it has.
WorldMap expected_map(const ServerMap& server, Position centre) {
    WorldMap map(centre);
    for (const auto& [key, square] : server.squares) {
        const auto [x, y, z] = key;
        const Position p{std::uint16_t(x), std::uint16_t(y), std::uint8_t(z)};
        // An empty server square gets no tile, because the client keeps none for it: looking it up
        // gives null, not a tile with nothing on it.
        if (in_aware_area(centre, p) && !square.empty()) map.insert_tile(p, client_tile(square));
    }
    return map;
}

// Mixes creatures, a fluid, a turn, an outfit that shows an item, and gaps in one description, so
// that a fault in reading one kind of thing also shifts what is read after it.
TEST(FullMap, RoundTripsThroughTheEncoderWithEveryKindOfThing) {
    ServerMap server = grounds_around(100, 100);
    auto knight = wire_creature(5, "Knight");
    knight.light_level = 3;
    auto statue = wire_creature(6, "Statue");
    // The outfit is cleared before the item is set, which leaves the look type at 0, the value
    // that makes the item part of the message.
    statue.outfit = {};
    statue.outfit.look_item = 3031;  // look type 0: an item look
    server.put(100, 100, 7, {wire_item(item::ground), wire_creature(player, "Me"), knight});
    server.put(101, 101, 6, {wire_item(item::ground), mw::WireItem{item::fluid, 4}, statue, mw::WireTurn{6, 3}});
    server.put(103, 100, 7, {});  // an empty square among full ones
    server.put(200, 200, 7, {wire_item(item::ground)});  // far away: never described
    for (int x = 80; x < 120; ++x) server.squares.erase({x, 95, 6});  // an empty row on floor 6

    Session s;
    const auto run = s.run(mw::full_map_message(server.source(), {100, 100, 7}));
    ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{0x64, 0x82}));
    // Stops the test if no map was made, since the lines below dereference it.
    ASSERT_TRUE(s.state.world);
    EXPECT_EQ(s.state.world->centre, (Position{100, 100, 7}));
    const WorldMap expected = expected_map(server, {100, 100, 7});
    // Compared before the whole maps because a failure here prints two numbers, while the
    // comparison after it can say no more than that the maps differ.
    EXPECT_EQ(s.state.world->tile_count(), expected.tile_count());
    EXPECT_TRUE(*s.state.world == expected);
    EXPECT_EQ(s.names.at(5), "Knight");
    // Index 2 is the statue: the ground is 0 and the fluid is 1.
    EXPECT_EQ(std::get<Creature>(s.state.world->tile({101, 101, 6})->at(2)).outfit.look_item, 3031);
    EXPECT_TRUE(sentinel_applied(s.state));
}

// Runs of more than 255 empty squares need several markers; a map of grounds only on floor 0 has
// runs of over 1700 squares.
TEST(FullMap, LongEmptyRunsAndUnderground) {
    // One floor is 18 * 14 = 252 squares. With the centre on floor 7 and the things on floor 0,
    // floors 7 to 1 give 7 * 252 = 1764 empty squares in a row, and as a marker's low byte counts
    // no further than 255, the run is split over several markers. For the two underground centres
    // the things lie on floor 15 instead.
    for (const Position centre : {Position{100, 100, 7}, Position{100, 100, 9}, Position{100, 100, 14}}) {
        ServerMap server;
        for (int x = 80; x < 120; ++x)
            for (int y = 80; y < 120; y += 5) server.put(x, y, centre.z == 7 ? 0 : 15, {wire_item(item::ground)});
        Session s;
        const auto run = s.run(mw::full_map_message(server.source(), {centre.x, centre.y, centre.z}));
        ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{0x64, 0x82})) << to_string(centre);
        EXPECT_TRUE(*s.state.world == expected_map(server, centre)) << to_string(centre);
    }
}

// The second description has another centre, x 105, so a decoder that moved the centre or stored
// squares before it met the cut would leave a map unlike the one copied beforehand. The old map
// may be replaced only once the new description has been read to its end.
TEST(FullMap, ADescriptionCutShortLeavesTheOldMap) {
    Session s;
    ServerMap server = grounds_around(100, 100);
    s.run(mw::full_map_message(server.source(), {100, 100, 7}));
    const WorldMap before = *s.state.world;
    const Bytes whole = mw::full_map_message(server.source(), {105, 100, 7});
    // Three bytes are taken off the end and run_frame is called directly, without a sentinel, so
    // that the reader really runs out of bytes.
    const Bytes next(whole.begin(), whole.end() - 3);
    const auto run = run_frame(next, s.state, s.names, map_things());
    ASSERT_EQ(run.failures.size(), 1u);
    EXPECT_EQ(run.failures[0], GameError::from_protocol(protocol::ProtocolError::truncated()));
    EXPECT_TRUE(*s.state.world == before);
}

// Floor blocks read by hand-made descriptions: the markers and what empty squares do to old tiles.
struct BlockRun {
    WorldMap map{Position{100, 100, 7}};
    CreatureNames names;
    // Calls the block reader alone, with no opcode or frame around it. A block is x, y, floor,
    // width, height and offset. skip is the number of empty squares still owed from the marker
    // before, and the value returned is what is owed to the next block. consumed is filled in
    // whether or not the read succeeds.
    protocol::Result<int> read(const Bytes& bytes, FloorBlock block, int skip, std::size_t* consumed = nullptr) {
        protocol::InputMessage m(bytes);
        auto r = read_floor_block(map, m, map_things(), names, block, skip);
        if (consumed) *consumed = m.pos();
        return r;
    }
};

TEST(MapDescription, MarkersCountEmptySquaresAndEmptySquaresForgetOldTiles) {
    const Tile old{Item{item::ground, 0}};
    BlockRun r;
    // Old tiles in the six rows give the empty squares something to remove; without them a reader
    // that merely skipped those squares would pass.
    for (int y = 0; y < 6; ++y) r.map.insert_tile({50, std::uint16_t(y), 7}, old);
    // A column of six squares: 0xFF03 makes squares 0-3 empty, square 4 has two things, square 5 one.
    const Bytes bytes = Wire().u16(0xFF03).u16(item::ground).u16(item::stackable).u8(9).u16(0xFF00).u16(item::ground).u16(0xFF02);
    std::size_t consumed = 0;
    // 0xFF03 with no things before it empties four squares: the one it ends and three more. 0xFF00
    // ends square 4 with no gap after it. 0xFF02 ends square 5, and as the block has no squares
    // left, its count of 2 is returned.
    const auto left = r.read(bytes, {50, 0, 7, 1, 6, 0}, 0, &consumed);
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, 2) << "the last marker's count carries to the next block";
    EXPECT_EQ(consumed, bytes.size());
    for (int y = 0; y < 4; ++y) EXPECT_EQ(r.map.tile({50, std::uint16_t(y), 7}), nullptr) << y;
    EXPECT_EQ(*r.map.tile({50, 4, 7}), (Tile{Item{item::ground, 0}, Item{item::stackable, 9}}));
    EXPECT_EQ(*r.map.tile({50, 5, 7}), old);

    // The carried count empties the first two squares of the next floor without reading a byte.
    r.map.insert_tile({50, 0, 6}, old);
    r.map.insert_tile({50, 1, 6}, old);
    r.map.insert_tile({50, 2, 6}, old);
    // With 2 carried in, rows 0 and 1 are emptied without reading. Row 2 then reads 0xFF00, a
    // marker with no things before it, and is emptied too, so the two bytes of that marker are all
    // that is consumed.
    const auto carried = r.read(Wire().u16(0xFF00), {50, 0, 6, 1, 3, 0}, 2, &consumed);
    ASSERT_TRUE(carried);
    EXPECT_EQ(consumed, 2u);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(r.map.tile({50, std::uint16_t(y), 6}), nullptr) << y;
}

// A square described again as it is changes nothing, so the map keeps sharing its chunk with the
// snapshot it handed out; any difference (a count, an item more or fewer, another item, a creature)
// stores the square as described, and the squares repeated around it stay as they were.
TEST(MapDescription, SquaresDescribedAgainAsTheyAreStayAndEveryDifferenceIsStored) {
    // Six rows of one column: bare grounds, stackable items with counts, an item past the type
    // table, and a stackable item with count 0 and no ground. The cases below change rows by their
    // index in this list.
    const std::vector<mw::WireSquare> old{
        {wire_item(item::ground)},
        {wire_item(item::ground), mw::WireItem{item::stackable, 5}},
        {wire_item(item::ground)},
        {wire_item(item::ground), mw::WireItem{item::stackable, 7}},
        {wire_item(item::ground), wire_item(item::past_table)},
        {mw::WireItem{item::stackable, 0}},
    };
    struct Case {
        std::string name;
        std::map<int, mw::WireSquare> changed;  // by row; the other rows are described as they are
    };
    const std::vector<Case> cases{
        {"every square as it is", {}},
        {"a count", {{1, {wire_item(item::ground), mw::WireItem{item::stackable, 6}}}}},
        {"an item more on top", {{2, {wire_item(item::ground), wire_item(item::past_table)}}}},
        {"an item fewer", {{4, {wire_item(item::ground)}}}},
        {"another item", {{5, {wire_item(item::past_table)}}}},
        {"a creature", {{3, {wire_item(item::ground), mw::WireItem{item::stackable, 7}, wire_creature(9, "Rat")}}}},
        {"changes between repeated squares",
         {{0, {wire_item(item::past_table)}}, {2, {mw::WireItem{item::stackable, 2}}}, {5, {wire_item(item::ground)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockRun r;
        for (int y = 0; y < 6; ++y) r.map.insert_tile({50, std::uint16_t(y), 7}, client_tile(old[std::size_t(y)]));
        // This copy plays the snapshot. It shares its chunks with the map until one of them is
        // written to, which the pointer check at the end relies on, and it must keep the old
        // squares whatever the description changes.
        const WorldMap held = r.map;
        ServerMap server;
        // Starts from the old squares and lays the case's changes over them, so the unchanged rows
        // are sent again as well and can be seen to stay.
        std::vector<mw::WireSquare> described = old;
        for (const auto& [y, square] : c.changed) described[std::size_t(y)] = square;
        for (int y = 0; y < 6; ++y) server.put(50, y, 7, described[std::size_t(y)]);
        base::ByteWriter out;
        mw::DescriptionWriter writer(out);
        mw::write_floor_block(writer, server.source(), 50, 0, 7, 1, 6, 0);
        writer.finish();
        const Bytes bytes = out.take();
        std::size_t consumed = 0;
        ASSERT_TRUE(r.read(bytes, {50, 0, 7, 1, 6, 0}, 0, &consumed));
        EXPECT_EQ(consumed, bytes.size());
        for (int y = 0; y < 6; ++y) {
            const Position p{50, std::uint16_t(y), 7};
            ASSERT_NE(r.map.tile(p), nullptr) << y;
            EXPECT_EQ(*r.map.tile(p), client_tile(described[std::size_t(y)])) << y;
            EXPECT_EQ(*held.tile(p), client_tile(old[std::size_t(y)])) << "the snapshot keeps row " << y;
        }
        // tile gives a pointer to the stored tile, so equal pointers mean shared storage. Row 0
        // can speak for the column: a change in row 1 alone must already give the map a chunk of
        // its own, and with it another address for row 0.
        EXPECT_EQ(r.map.tile({50, 0, 7}) == held.tile({50, 0, 7}), c.changed.empty())
            << "the chunk stays shared exactly while nothing changed";
    }
}

// Squares outside the map have to be read like others, or what follows them would be misread.
// Their positions must not wrap round onto real squares: y 65535 with offset 1 is 65536, which cut
// to 16 bits would be 0, and x -1 would become 65535.
TEST(MapDescription, SquaresOffTheMapAreReadButNothingIsStoredOrRemoved) {
    struct Case {
        std::string name;
        FloorBlock block;
    };
    const std::vector<Case> cases{
        {"x = -1", {-1, 10, 7, 1, 1, 0}},
        {"y past 65535", {10, 65535, 7, 1, 1, 1}},
        {"floor 255 (z - 2 below floor 0)", {10, 10, 255, 1, 1, 0}},
        {"floor 16", {10, 10, 16, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockRun r;
        r.map.insert_tile({10, 10, 7}, Tile{Item{item::ground, 0}});
        const WorldMap before = r.map;
        // One square with one creature: 0x61, the id to forget (0), its own id 9, its name and the
        // rest of its fields, then the end marker 0xFF00.
        const Bytes bytes = Wire().u16(0x61).u32(0).u32(9).str("Rat").u8(100).u8(2)
                                .u16(0).u16(1).u16(0).u16(0).u16(0).str("")  // outfit showing item 1
                                .u8(0).u8(0).u16(100).u8(0).u8(0)
                                .u16(0xFF00);
        std::size_t consumed = 0;
        ASSERT_TRUE(r.read(bytes, c.block, 0, &consumed));
        EXPECT_EQ(consumed, bytes.size());
        // Neither a tile nor the creature may enter the map, and the tile that was there stays.
        EXPECT_TRUE(r.map == before);
        EXPECT_EQ(r.names.at(9), "Rat") << "the name table still learns the name";
    }
}

// A square whose creature was read but whose bytes end before its end marker: the squares before it
// are stored, the cut square is not, and the creature stands nowhere (its record is dropped).
TEST(MapDescription, ASquareCutShortAfterItsCreatureStoresNothingOfIt) {
    // The creature's own bytes are complete; the cases differ in what stands after them, where the
    // end marker should be.
    const Bytes creature = Wire().u16(0x61).u32(0).u32(9).str("Rat").u8(100).u8(2)
                               .u16(0).u16(1).u16(0).u16(0).u16(0).str("")
                               .u8(0).u8(0).u16(100).u8(0).u8(0).bytes();
    struct Case {
        std::string name;
        Bytes after_creature;
    };
    const std::vector<Case> cases{
        {"nothing after the creature", {}},
        {"an item whose count is missing", Wire().u16(item::stackable).bytes()},
        {"half an end marker", Bytes{0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockRun r;
        r.map.insert_tile({50, 1, 7}, Tile{Item{item::ground, 0}});
        // Square 0 is a ground and its end marker, so it is finished and may be stored. Square 1
        // has its ground and the creature but no end marker, so the reader fails there and square
        // 2 is not reached.
        const Bytes bytes = cat({Wire().u16(item::ground).u16(0xFF00).u16(item::ground).bytes(), creature, c.after_creature});
        const auto read = r.read(bytes, {50, 0, 7, 1, 3, 0}, 0);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), protocol::ProtocolError::truncated());
        EXPECT_EQ(*r.map.tile({50, 0, 7}), (Tile{Item{item::ground, 0}}));
        EXPECT_EQ(*r.map.tile({50, 1, 7}), (Tile{Item{item::ground, 0}})) << "the cut square keeps its old tile";
        // The creature was read before the failure. A record of it left in the map would point at
        // a square that does not hold it, whereas the name learned on the way may stay.
        EXPECT_FALSE(r.map.has_creature(9));
        EXPECT_EQ(r.names.at(9), "Rat");
    }
}

// The rat starts on two squares: alone on (20, 20) and on a ground at (21, 20). Once id 9 is
// described at (30, 30), both must lose it. The first has nothing left, so its tile goes; the
// second keeps its ground.
TEST(MapDescription, ADescribedCreatureLeavesItsOldSquare) {
    BlockRun r;
    Creature rat;
    rat.id = 9;
    r.map.insert_tile({20, 20, 7}, Tile{rat});
    r.map.insert_tile({21, 20, 7}, Tile{Item{item::ground, 0}, rat});
    base::ByteWriter out;
    mw::DescriptionWriter writer(out);
    ServerMap server;
    mw::WireCreature known = wire_creature(9, "");
    // A creature marked as known is sent without its name, and the client looks the name up by id.
    // The name table of this BlockRun is empty, so the stored creature has an empty name.
    known.known = true;
    server.put(30, 30, 7, {wire_item(item::ground), known});
    mw::write_floor_block(writer, server.source(), 30, 30, 7, 1, 1, 0);
    writer.finish();
    ASSERT_TRUE(r.read(out.take(), {30, 30, 7, 1, 1, 0}, 0));
    EXPECT_EQ(r.map.tile({20, 20, 7}), nullptr);
    EXPECT_EQ(*r.map.tile({21, 20, 7}), (Tile{Item{item::ground, 0}}));
    EXPECT_EQ(std::get<Creature>(r.map.tile({30, 30, 7})->at(1)).name, "") << "unknown id: empty name";
}

// The id to forget has to be dropped before the new name is stored. In the first message id 4 goes
// and id 9 changes from Old to New. In the second both ids are 9, and forgetting last would delete
// the name that had just arrived.
TEST(MapDescription, ANameSentWithItsOwnIdToForgetIsKept) {
    CreatureNames names{{9, "Old"}, {4, "Gone"}};
    const Bytes bytes = Wire().u16(0x61).u32(4).u32(9).str("New").u8(1).u8(2).u16(0).u16(3031).u16(0).u16(0).u16(0).str("")
                          .u8(0).u8(0).u16(0).u8(0).u8(0);
    protocol::InputMessage m(bytes);
    const auto thing = opcodes::parse_thing(m, map_things(), names);
    ASSERT_TRUE(thing);
    EXPECT_EQ(m.pos(), bytes.size()) << "look type 0: u16 0, u16 item, three u16, text";
    EXPECT_EQ(std::get<Creature>(*thing).outfit.look_item, 3031);
    EXPECT_EQ(names, (CreatureNames{{9, "New"}}));

    CreatureNames self{{9, "Old"}};
    const Bytes same = Wire().u16(0x61).u32(9).u32(9).str("Renamed").u8(1).u8(2).u16(0).u16(1).u16(0).u16(0).u16(0).str("")
                         .u8(0).u8(0).u16(0).u8(0).u8(0);
    protocol::InputMessage m2(same);
    ASSERT_TRUE(opcodes::parse_thing(m2, map_things(), self));
    EXPECT_EQ(self, (CreatureNames{{9, "Renamed"}}));
}

// After a full map at (100, 100, 7) and the player's step, the scrolls read their row or column where
// the server writes it.
struct ScrollCase {
    std::string name;
    Position to;
    std::uint8_t opcode;
    std::vector<Position> first_and_last;  // two squares the scroll brings in
};

// The view reaches 8 columns west, 9 east, 6 rows north and 7 south of the centre. A step east to
// x 101 therefore brings in column 101 + 9 = 110, rows 94 to 107. After the step north-east the
// new row is 99 - 6 = 93, but its columns run from 100 - 8 = 92 to 109, counted from the x before
// the step.
TEST(MapMessages, ScrollsFollowThePlayersStep) {
    const std::vector<ScrollCase> cases{
        {"east after a step east", {101, 100, 7}, 0x66, {{110, 94, 7}, {110, 107, 7}}},
        {"north after a step north-east starts at the previous x", {101, 99, 7}, 0x65, {{92, 93, 7}, {109, 93, 7}}},
        {"south after a step south", {100, 101, 7}, 0x67, {{92, 108, 7}, {109, 108, 7}}},
        {"west after a step west", {99, 100, 7}, 0x68, {{91, 94, 7}, {91, 107, 7}}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMap server = grounds_around(100, 100);
        server.put(100, 100, 7, {wire_item(item::ground), wire_creature(player, "Me")});
        Session s;
        s.run(mw::full_map_message(server.source(), {100, 100, 7}));
        // The server moves the player, then scrolls.
        server.put(100, 100, 7, {wire_item(item::ground)});
        // The move has to come first: it sets the new centre and the previous position, and the
        // scroll is placed by those.
        const auto run = s.run(cat({mw::move_creature_message({100, 100, 7}, 1, {c.to.x, c.to.y, c.to.z}),
                                    mw::scroll_message(c.opcode, server.source(), {c.to.x, c.to.y, c.to.z}, {100, 100, 7})}));
        ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{0x6D, c.opcode, 0x82}));
        const WorldMap& map = *s.state.world;
        EXPECT_EQ(map.centre, c.to);
        EXPECT_EQ(s.state.previous_position, (Position{100, 100, 7}));
        for (const Position& p : c.first_and_last) {
            ASSERT_NE(map.tile(p), nullptr) << to_string(p);
            // Finding some tile is not enough. Its count must belong to this very square, which a
            // strip read from the wrong column or row would not give.
            EXPECT_EQ(*map.tile(p), ground_at(p.x, p.y, p.z)) << to_string(p);
        }
    }
}

// With no map there is no place to put the squares, yet their bytes still have to be read to reach
// the sentinel. The scroll or floor change must not create a map of its own either.
TEST(MapMessages, ScrollsAndFloorChangesBeforeTheFirstMapAreReadAndDropped) {
    ServerMap server = grounds_around(100, 100);
    const mw::WirePosition at{100, 100, 7};
    for (const Bytes& message : {mw::scroll_message(0x65, server.source(), at, at), mw::scroll_message(0x66, server.source(), at, at),
                                 mw::floor_up_message(server.source(), at, at), mw::floor_down_message(server.source(), at, at)}) {
        SCOPED_TRACE(message[0]);
        Session s;
        const auto run = s.run(message);
        EXPECT_EQ(run.applied, (std::vector<std::uint8_t>{message[0], 0x82}));
        EXPECT_FALSE(s.state.world);
    }
}

// Floors are drawn shifted by a square per floor, and the corners listed here show it. Going down
// from (100, 100, 7), the view's corner (92, 94) becomes (91, 93) on floor 8 and (89, 91) on floor
// 10. Going up to ground level it becomes (95, 97) on floor 5 and (100, 102) on floor 0. The
// centre changes in the first case, from floor 7 to 8; in the others it keeps its place.
TEST(MapMessages, FloorChangesReadTheirFloorsAndMoveTheCentre) {
    struct Case {
        std::string name;
        Position centre;  // the centre when the message comes
        bool up;
        Position new_centre;
        std::vector<Position> read;     // squares the message brings in
        std::vector<Position> unread;   // squares it leaves unknown
    };
    const std::vector<Case> cases{
        {"down from ground level reads floors 8 to 10", {100, 100, 7}, false, {100, 100, 8},
         {{91, 93, 8}, {89, 91, 10}}, {}},
        {"down on floor 12 reads no floor block", {100, 100, 12}, false, {100, 100, 12}, {{109, 93, 12}, {92, 107, 12}},
         {{89, 91, 14}}},
        {"up to floor 5 reads floor 3", {100, 100, 5}, true, {100, 100, 5}, {{95, 97, 3}}, {}},
        {"up to ground level reads floors 5 to 0", {100, 100, 7}, true, {100, 100, 7}, {{95, 97, 5}, {100, 102, 0}}, {}},
        {"up to floor 1 reads the block of floor 255 and keeps nothing of it", {100, 100, 1}, true, {100, 100, 1}, {{92, 95, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMap server;
        // Floors 0 to 15 are filled without gaps around the centre. A null tile afterwards
        // therefore means that the message did not describe the square, not that the server had it
        // empty.
        for (int z = 0; z <= 15; ++z)
            for (int x = 75; x <= 125; ++x)
                for (int y = 75; y <= 125; ++y) server.put(x, y, z, {mw::WireItem{item::stackable, std::uint8_t(z)}});
        Session s;
        s.state.world.emplace(c.centre);  // an empty known map with its centre
        const mw::WirePosition centre{c.centre.x, c.centre.y, c.centre.z};
        const Bytes message = c.up ? mw::floor_up_message(server.source(), centre, centre)
                                   : mw::floor_down_message(server.source(), centre, centre);
        const auto run = s.run(message);
        ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{message[0], 0x82}));
        EXPECT_EQ(s.state.world->centre, c.new_centre);
        for (const Position& p : c.read) EXPECT_NE(s.state.world->tile(p), nullptr) << to_string(p);
        for (const Position& p : c.unread) EXPECT_EQ(s.state.world->tile(p), nullptr) << to_string(p);
    }
}

// A case pairs a message with the change it should make, written as an effect on a copy of the
// state from before. Comparing whole states also catches changes nobody asked for, such as a lost
// speed or a moved centre.
TEST(MapMessages, SquareAndThingMessages) {
    const Position here{100, 100, 7};
    const Position there{101, 100, 7};
    Creature rat;
    rat.id = 9;
    rat.name = "Rat";
    // The rat stands on `here`, and speeds are kept for it and for the player, who is not on this
    // map. The cases that forget the rat must take its speed and leave the player's.
    auto setup = [&](GameState& s) {
        WorldMap map(here);
        map.insert_tile(here, Tile{Item{item::ground, 0}, rat});
        map.insert_tile(there, Tile{Item{item::ground, 0}});
        s.world = map;
        s.marks.edit().creature_speeds = {{9, 50}, {player, 10}};
    };
    mw::WireCreature wire_rat = wire_creature(9, "Rat");
    wire_rat.outfit = {};
    // The creature as the client should store it, converted from the same wire creature that the
    // messages carry, so the effects and the bytes cannot drift apart.
    const Creature sent_rat = std::get<Creature>(client_thing(wire_rat));
    struct Case {
        std::string name;
        Bytes message;
        std::function<void(GameState&)> effect;
    };
    // Indexes and squares are not treated alike by these messages. The turn names (101, 100) but
    // turns the rat on (100, 100), so the creature is found by its id. A transform at index 5 of a
    // square with one thing appends, while a removal at index 7 does nothing.
    const std::vector<Case> cases{
        {"a square replaced; the creature described moves there", mw::square_message({101, 100, 7}, {wire_item(item::ground), wire_rat}),
         [&](GameState& s) {
             // The rat has to leave its old square when it is described on another, or it would
             // stand on both. Its speed stays, because it is still on the map.
             s.world->insert_tile(here, Tile{Item{item::ground, 0}});
             s.world->insert_tile(there, Tile{Item{item::ground, 0}, sent_rat});
         }},
        {"an empty square removes its tile", mw::square_message({101, 100, 7}, {}),
         [&](GameState& s) { s.world->insert_tile(there, std::nullopt); }},
        {"an added creature leaves its old square", mw::add_thing_message({101, 100, 7}, 1, wire_rat),
         [&](GameState& s) {
             s.world->insert_tile(here, Tile{Item{item::ground, 0}});
             s.world->insert_tile(there, Tile{Item{item::ground, 0}, sent_rat});
         }},
        {"an added turn turns the creature", mw::add_thing_message({101, 100, 7}, 0, mw::WireTurn{9, 3}),
         [&](GameState& s) { s.world->turn_creature(here, 9, 3); }},
        {"a transform past the end appends", mw::transform_thing_message({101, 100, 7}, 5, mw::WireItem{item::stackable, 2}),
         [&](GameState& s) { s.world->insert_tile(there, Tile{Item{item::ground, 0}, Item{item::stackable, 2}}); }},
        {"a transformed creature is forgotten with its speed", mw::transform_thing_message({100, 100, 7}, 1, mw::WireItem{item::fluid, 3}),
         [&](GameState& s) {
             s.world->insert_tile(here, Tile{Item{item::ground, 0}, Item{item::fluid, 3}});
             // The rat has left the map here, so the speed stored under its id goes with it; the
             // player's entry remains.
             s.marks.edit().creature_speeds = {{player, 10}};
         }},
        {"a removed creature is forgotten with its speed", mw::remove_thing_message({100, 100, 7}, 1),
         [&](GameState& s) {
             s.world->insert_tile(here, Tile{Item{item::ground, 0}});
             s.marks.edit().creature_speeds = {{player, 10}};
         }},
        {"removing past the end changes nothing", mw::remove_thing_message({100, 100, 7}, 7), [](GameState&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        setup(s.state);
        // Copied before the message runs, then given the case's effect and the light that the
        // sentinel sets, so that the sentinel does not count as a difference.
        GameState expected = s.state;
        c.effect(expected);
        expected.world_light = WorldLight{42, 7};
        const auto run = s.run(c.message);
        ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{c.message[0], 0x82}));
        EXPECT_TRUE(s.state == expected) << "differs in: " << differing_fields(s.state, expected);
    }
}

// One move of the player has several results: the creature turns and changes square, the centre
// follows it, the square it left becomes the previous position, and tiles now too far away are
// dropped.
TEST(MapMessages, PlayerMoveTurnsRecentresAndPrunes) {
    Session s;
    WorldMap map({100, 100, 7});
    Creature me;
    me.id = player;
    map.insert_tile({100, 100, 7}, Tile{Item{item::ground, 0}, me});
    map.insert_tile({101, 101, 7}, Tile{Item{item::ground, 0}, Item{item::stackable, 1}});
    // These two tiles sit on either side of the pruning limit. After the move to x 101 the first
    // is 33 columns from the centre and goes, the second is 32 away and stays. Before the move the
    // first was 32 away too, so it is the new centre that decides.
    map.insert_tile({68, 101, 7}, Tile{Item{item::ground, 0}});
    map.insert_tile({69, 101, 7}, Tile{Item{item::ground, 0}});
    s.state.world = map;
    const auto run = s.run(mw::move_creature_message({100, 100, 7}, 1, {101, 101, 7}));
    ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{0x6D, 0x82}));
    const WorldMap& after = *s.state.world;
    EXPECT_EQ(after.centre, (Position{101, 101, 7}));
    EXPECT_EQ(s.state.previous_position, (Position{100, 100, 7}));
    me.direction = 5;  // south-east
    // The player is placed above the ground but before the item that already lay there, not at the
    // end of the tile.
    EXPECT_EQ(*after.tile({101, 101, 7}), (Tile{Item{item::ground, 0}, me, Item{item::stackable, 1}}));
    EXPECT_EQ(after.tile({68, 101, 7}), nullptr);
    EXPECT_NE(after.tile({69, 101, 7}), nullptr);
}

// The index in the message points at the ground, so the decoder has to pick the creature itself.
// Away from the centre it can do so when one creature stands on the square; with two it cannot
// tell which was meant, and both stay.
TEST(MapMessages, AMoveWhoseStackIndexNamesNoCreatureFallsBack) {
    Creature a, b;
    a.id = 21;
    b.id = 22;
    const Position from{95, 100, 7};
    const Position to{95, 101, 7};
    struct Case {
        std::string name;
        Tile tile;
        bool moves;
    };
    const std::vector<Case> cases{
        {"one creature on the square moves", Tile{Item{item::ground, 0}, a}, true},
        {"two creatures: nothing moves", Tile{Item{item::ground, 0}, a, b}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        WorldMap map({100, 100, 7});
        map.insert_tile(from, c.tile);
        s.state.world = map;
        const auto run = s.run(mw::move_creature_message({95, 100, 7}, 0, {95, 101, 7}));  // index 0 is the ground
        ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{0x6D, 0x82}));
        if (c.moves) {
            Creature moved = a;
            // Direction 2 is south, as y goes from 100 to 101.
            moved.direction = 2;
            // The destination had no tile, so the move makes one that holds nothing but the
            // creature.
            EXPECT_EQ(*s.state.world->tile(to), (Tile{moved}));
            EXPECT_EQ(*s.state.world->tile(from), (Tile{Item{item::ground, 0}}));
        } else {
            EXPECT_EQ(s.state.world->tile(to), nullptr);
            EXPECT_EQ(*s.state.world->tile(from), c.tile);
        }
    }
    WorldMap centre_map({100, 100, 7});
    Creature me;
    me.id = player;
    // Two creatures share this square, which alone would give no answer, but it is the centre and
    // the player is one of them, so the player's index is returned.
    centre_map.insert_tile({100, 100, 7}, Tile{a, me});
    EXPECT_EQ(opcodes::map::creature_move_fallback(centre_map, {100, 100, 7}, player), 1u) << "on the centre: the player";
    EXPECT_EQ(opcodes::map::creature_move_fallback(centre_map, {1, 1, 7}, player), std::nullopt);
}

// A move lost step with the map exactly when no creature it could mean stands on its square: the same rules the
// decoder moves by (the named index, then the fallback).
TEST(MapMessages, AMoveLosesStepOnlyWhenItsSquareHoldsNoCreatureItCouldMean) {
    Creature me;
    me.id = player;
    Creature rat;
    rat.id = 9;
    const Item ground{item::ground, 0};
    const Position centre{100, 100, 7}, beside{99, 100, 7};
    struct Case {
        std::string name;
        Position square;
        std::optional<Tile> tile;  // none: the map has no tile there
        Position from;
        std::uint8_t from_stack;
        bool lost;
    };
    // The first three cases each find a creature by a different rule: the index, the single
    // creature on the square, the player on the centre. In the next three no rule applies, so the
    // step is lost. The last one names floor 16, which is off the map; such a move is skipped and
    // does not count as lost.
    const std::vector<Case> cases{
        {"the named index holds the creature", beside, Tile{ground, rat}, beside, 1, false},
        {"the index names the ground, one creature stands there", beside, Tile{ground, rat}, beside, 0, false},
        {"the index is past the square, the player on the centre", centre, Tile{ground, rat, me}, centre, 7, false},
        {"the square holds only its ground", beside, Tile{ground}, beside, 1, true},
        {"the map has no tile there", beside, std::nullopt, beside, 1, true},
        {"two creatures away from the centre, the index on the ground", beside, Tile{ground, rat, rat}, beside, 0, true},
        {"a floor past the map's last", beside, Tile{ground, rat}, Position{99, 100, 16}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        state.player_id = player;
        WorldMap map(centre);
        map.insert_tile(centre, Tile{ground, me});
        // In the case on the centre this replaces the tile stored just above, so the square then
        // holds the rat below the player.
        if (c.tile) map.insert_tile(c.square, *c.tile);
        state.world = map;
        const Bytes move = mw::move_creature_message({c.from.x, c.from.y, c.from.z}, c.from_stack, {101, 100, 7});
        // The function takes the message body, so the opcode byte at the front is left off.
        EXPECT_EQ(opcodes::map::move_lost_step(state, std::span(move).subspan(1)), c.lost);
    }
    // No map yet, or a body cut short: nothing to lose step with.
    GameState empty;
    const Bytes move = mw::move_creature_message({99, 100, 7}, 0, {100, 100, 7});
    EXPECT_FALSE(opcodes::map::move_lost_step(empty, std::span(move).subspan(1)));
    GameState with_map;
    with_map.world = WorldMap(centre);
    // Four bytes end inside the first position, which takes five: two for x, two for y and one for
    // the floor.
    EXPECT_FALSE(opcodes::map::move_lost_step(with_map, std::span(move).subspan(1, 4)));
}

// The map holds floors 0 to 15 only. A message naming a floor past that is read whole and skipped: the
// map stays as it was and the messages after it in the frame are applied.
TEST(MapMessages, PositionsPastTheLastFloorAreReadAndSkipped) {
    // Gives the description around floor 16 real squares to carry on floors 14 and 15, so the
    // reader has things to get past and not just empty markers.
    ServerMap deep;
    for (int z : {14, 15}) deep.put(100, 100, z, {wire_item(item::ground)});
    auto rat = wire_creature(9, "Rat");
    rat.known = true;
    struct Case {
        std::string name;
        Bytes frame;
    };
    // The first two frames carry two messages, so a wrong length for the skipped map would spoil
    // the one behind it. The cases that name creature 9 must leave it on (101, 101, 7), although a
    // creature described elsewhere normally leaves its old square. The player's move to floor 16
    // must change neither the centre nor the previous position.
    const std::vector<Case> cases{
        {"a full map on floor 255, then an item put on floor 44", vandel::testing::hex("64 ff64ff00ff 6a 6400c8002c 01 2c01")},
        {"a full map on floor 200, then an item put there", vandel::testing::hex("64 64006400c8 6a 64006400c8 00 6400")},
        {"a full map on floor 16 with its floors 14 and 15", mw::full_map_message(deep.source(), {100, 100, 16})},
        {"a square naming a creature of the map", mw::square_message({100, 100, 16}, {wire_item(item::ground), rat})},
        {"a creature of the map added", mw::add_thing_message({100, 100, 16}, 0, rat)},
        {"a turn", mw::add_thing_message({100, 100, 16}, 0, mw::WireTurn{9, 3})},
        {"a transform", mw::transform_thing_message({100, 100, 16}, 0, wire_item(item::ground))},
        {"a transform into a turn", mw::transform_thing_message({100, 100, 16}, 0, mw::WireTurn{9, 3})},
        {"the player moved down there", mw::move_creature_message({100, 100, 7}, 1, {100, 100, 16})},
        {"a move from there", mw::move_creature_message({100, 100, 16}, 0, {101, 100, 7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMap server = grounds_around(100, 100);
        server.put(100, 100, 7, {wire_item(item::ground), wire_creature(player, "Me")});
        server.put(101, 101, 7, {wire_item(item::ground), wire_creature(9, "Rat")});
        Session s;
        s.run(mw::full_map_message(server.source(), {100, 100, 7}));
        // The first run's sentinel has already set the light. Clearing it makes the comparison
        // notice if the second run's sentinel is not applied.
        s.state.world_light.reset();
        GameState expected = s.state;
        expected.world_light = WorldLight{42, 7};

        const auto run = s.run(c.frame);
        EXPECT_TRUE(run.failures.empty());
        // Just the last entry is checked, because the frames hold different numbers of messages
        // before the sentinel.
        EXPECT_EQ(run.applied.back(), 0x82) << "the rest of the frame is applied";
        EXPECT_TRUE(s.state == expected) << "differs in: " << differing_fields(s.state, expected);
    }
}

// The map holds creature 9 alone. Creature 8 is absent and loses its light and its speed. The
// player is absent as well, but the entries under the player's id are kept, and the entries that
// remain stay in their order.
TEST(MapMessages, ForgettingAbsentCreaturesKeepsThePlayersOverrides) {
    GameState s;
    s.player_id = player;
    s.world.emplace(world::Position{100, 100, 7});
    Creature rat;
    rat.id = 9;
    s.world->insert_tile({100, 100, 7}, Tile{rat});
    s.marks.edit().creature_lights = {{player, {1, 2}}, {8, {3, 4}}, {9, {5, 6}}};
    s.marks.edit().creature_speeds = {{8, 1}, {player, 2}};
    s.forget_absent_creatures();
    EXPECT_EQ(s.marks->creature_lights, (std::vector<CreatureLight>{{player, {1, 2}}, {9, {5, 6}}}));
    EXPECT_EQ(s.marks->creature_speeds, (std::vector<CreatureSpeed>{{player, 2}}));
}

// The cuts run from the opcode alone, length 1, to one byte short of the whole message, and each
// must give exactly one failure. No sentinel is added, since its bytes would be taken for the
// missing ones. A new Session for each length keeps one cut from affecting the next.
TEST(MapMessages, CutShortAnywhereFailsAsTruncated) {
    ServerMap server = grounds_around(100, 100);
    const mw::WirePosition at{100, 100, 7};
    for (const Bytes& message :
         {mw::square_message(at, {wire_item(item::ground)}), mw::add_thing_message(at, 0, wire_creature(3, "Bat")),
          mw::transform_thing_message(at, 0, wire_item(item::ground)), mw::remove_thing_message(at, 0),
          mw::move_creature_message(at, 0, at), mw::scroll_message(0x66, server.source(), at, at)}) {
        for (std::size_t length = 1; length < message.size(); ++length) {
            Session s;
            s.state.world.emplace(world::Position{100, 100, 7});
            const auto run = run_frame(Bytes(message.begin(), message.begin() + std::ptrdiff_t(length)), s.state, s.names, map_things());
            ASSERT_EQ(run.failures.size(), 1u) << int(message[0]) << " cut to " << length;
            EXPECT_EQ(run.failures[0], GameError::from_protocol(protocol::ProtocolError::truncated()));
        }
    }
}

}  // namespace
}  // namespace kemu::game
