/*
 * Feeds hand-built messages, an opcode byte and its body, through apply_opcode and compares the
 * whole resulting GameState with an expected one. cases() is one table walked by two tests: the
 * first decodes each message whole, the second cuts it short at each length. A case may prepare
 * the state with before, and its effect states the change. The expected state is a copy of the
 * prepared one with effect applied, so a change the case does not name fails too. A last test
 * decodes a text with a broken character.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/dispatch.hpp"
#include "support/state_diff.hpp"
#include "support/wire.hpp"

namespace kemu::game {
namespace {

using testing::Bytes;
using testing::Wire;
namespace item = testing::item;

// effect is called without a check, so a case that changes nothing passes the function nothing,
// while before may stay empty. A case with left_unread above 0 is left out of the cut-short test.
struct PlayerDecodeCase {
    std::string name;
    Bytes message;  // opcode, then body
    std::function<void(GameState&)> effect;  // what the message changes; nothing when empty
    std::function<void(GameState&)> before = {};
    std::size_t left_unread = 0;  // bytes after the message that belong to the next one
};

// consumed includes the opcode byte, so it compares directly with the message size.
struct Applied {
    DecodeResult result;
    std::size_t consumed = 0;
};

// The message needs at least its opcode byte, which is taken off before the body is read. The type
// table is built once and shared, while the creature names are new on each call, so no case
// depends on the names of another.
Applied decode(const Bytes& message, GameState& state) {
    static const dat::Things things = testing::tiny_things();
    CreatureNames names;
    protocol::InputMessage body(Bytes(message.begin() + 1, message.end()));
    DecodeResult result = apply_opcode(message.at(0), body, things, names, state);
    return {std::move(result), 1 + body.pos()};
}

const auto nothing = [](GameState&) {};

// Look type 130 is followed by one byte each for head, body, legs, feet and addons; with look type
// 0 an item id stands there instead. Must agree with outfit_value() field by field.
Bytes outfit_bytes() {
    return Wire().u16(130).u8(1).u8(2).u8(3).u8(4).u8(3).u16(7).u16(8).u16(9).str("look");
}

world::Outfit outfit_value() {
    world::Outfit o;
    o.look_type = 130;
    o.head = 1;
    o.body = 2;
    o.legs = 3;
    o.feet = 4;
    o.addons = 3;
    o.extra_looks[0] = 7;
    o.extra_looks[1] = 8;
    o.extra_looks[2] = 9;
    o.look_text = "look";
    return o;
}

PartyState sample_party() {
    PartyState p;
    p.flag_a = true;
    p.flag_b = false;
    p.key = 77;
    p.second_id = 78;
    PartyMember leader;
    leader.id = 1;
    leader.name = "Lea";
    // Two different bytes, so reading them in the wrong order would show.
    leader.field_a = 0x0201;
    leader.field_b = 3;
    leader.field_c = 4;
    leader.x = 100;
    leader.y = 200;
    leader.z = 7;
    leader.leader = true;
    leader.flag_c = true;
    // Starts as a copy, so the second member shares the position and field_a to field_c with the
    // first; only id, name and marks differ.
    PartyMember me = leader;
    me.id = 2;
    me.name = "Me";
    me.leader = false;
    me.self_mark = true;
    me.flag_c = false;
    p.members = {leader, me};
    p.invitations = {{9, "Guest"}};
    return p;
}

// Must decode to sample_party(), so change both together. The byte 0x01 sets flag_a and leaves
// flag_b off. The last byte of each member holds its marks: 0x05 gives leader and flag_c, 0x02
// self_mark alone. Members and invitations each follow a count byte.
Bytes sample_party_bytes() {
    return Wire()
        .u8(0x3C).u8(0x01).u32(77).u32(78)
        .u8(2)
        .u32(1).str("Lea").u16(0x0201).u8(3).u8(4).u16(100).u16(200).u8(7).u8(0x05)
        .u32(2).str("Me").u16(0x0201).u8(3).u8(4).u16(100).u16(200).u8(7).u8(0x02)
        .u8(1).u32(9).str("Guest");
}

// Order counts in the lists: an inventory slot set or cleared again goes to the end, while a known
// VIP entry keeps its place. An item has a count byte only if it is stackable, fluid, splash or
// chargeable; reading one for another item would run past the message. The body of death, 0x28, is
// optional: empty, it means kind 0 at 100, and a penalty byte is read only for kind 0.
std::vector<PlayerDecodeCase> cases() {
    return {
        // Session messages: two texts are kept, the rest is read to its end and dropped.
        {"session end text replaces the old one", Wire().u8(0x14).str("Bye."),
         [](GameState& s) { s.session_end_text = "Bye."; }, [](GameState& s) { s.session_end_text = "old"; }},
        {"notice text", Wire().u8(0x15).str("Server saves soon."), [](GameState& s) { s.notice_text = "Server saves soon."; }},
        {"0x0B skips 32 bytes", Wire().u8(0x0B).raw(Bytes(32, 0xEE)), nothing},
        {"0x16 skips a text and a byte", Wire().u8(0x16).str("wait").u8(5), nothing},
        {"0x1F skips u32 and u8", Wire().u8(0x1F).u32(1).u8(2), nothing},
        {"0x43 with two pairs skips six bytes", Wire().u8(0x43).u16(2).u8(1).u8(2).u8(3).u8(4), nothing},
        {"0x87 skips its list of u32", Wire().u8(0x87).u8(2).u32(1).u32(2), nothing},
        {"0x92 skips u32 and u8", Wire().u8(0x92).u32(1).u8(2), nothing},
        {"0xB6 skips u16", Wire().u8(0xB6).u16(1), nothing},
        {"0xDC skips u8", Wire().u8(0xDC).u8(1), nothing},
        {"0xDD skips two u16, two u8 and a text", Wire().u8(0xDD).u16(1).u16(2).u8(3).u8(4).str("x"), nothing},

        // Player messages.
        {"pings have no body", Wire().u8(0x1D), nothing},
        {"ping answers have no body", Wire().u8(0x1E), nothing},
        {"death with an empty body", Wire().u8(0x28), [](GameState& s) { s.death = Death{0, 100}; }},
        {"death with a penalty", Wire().u8(0x28).u8(0).u8(50), [](GameState& s) { s.death = Death{0, 50}; }},
        {"death of another kind reads no penalty", Wire().u8(0x28).u8(2).u8(0x99),
         [](GameState& s) { s.death = Death{2, 100}; }, {}, 1},
        {"extended text is kept with its sub-opcode", Wire().u8(0x32).u8(60).str("hello"),
         [](GameState& s) { s.extended_texts.push_back({60, "hello"}); }},
        {"creature timer", Wire().u8(0x3B).u32(5).u32(1500).u8(2),
         [](GameState& s) { s.creature_timers.push_back({5, 1500, true}); }},
        {"party stored under its key", sample_party_bytes(),
         [](GameState& s) { s.social.edit().parties[77] = sample_party(); s.party_revision = 1; }},
        {"party for a known key replaces it whole", sample_party_bytes(),
         [](GameState& s) { s.social.edit().parties[77] = sample_party(); s.party_revision = 5; },
         [](GameState& s) {
             // The old party differs in flag_b and has three members, so anything merged and not
             // replaced would show. The revision goes from 4 to 5, one up for the message.
             PartyState old;
             old.key = 77;
             old.flag_b = true;
             old.members.resize(3);
             s.social.edit().parties[77] = old;
             s.party_revision = 4;
         }},
        {"empty party removes the key and still counts", Wire().u8(0x3C).u8(0).u32(77).u32(0).u8(0).u8(0),
         [](GameState& s) { s.social.edit().parties.erase(77); s.party_revision = 1; },
         [](GameState& s) { s.social.edit().parties[77] = sample_party(); }},
        {"far lights replace the list", Wire().u8(0x3D).u8(2).u16(1).u16(2).u8(7).u8(3).u8(215).u16(4).u16(5).u8(6).u8(1).u8(2),
         [](GameState& s) { s.marks.edit().far_lights = {{1, 2, 7, 3, 215}, {4, 5, 6, 1, 2}}; },
         [](GameState& s) { s.marks.edit().far_lights = {{9, 9, 9, 9, 9}}; }},
        {"no far lights empties the list", Wire().u8(0x3D).u8(0), [](GameState& s) { s.marks.edit().far_lights.clear(); },
         [](GameState& s) { s.marks.edit().far_lights = {{9, 9, 9, 9, 9}}; }},
        {"stackable item in a slot carries its count", Wire().u8(0x78).u8(3).u16(item::stackable).u8(25),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::stackable, 25}}); }},
        {"fluid item carries its count", Wire().u8(0x78).u8(3).u16(item::fluid).u8(4),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::fluid, 4}}); }},
        {"splash item carries its count", Wire().u8(0x78).u8(3).u16(item::splash).u8(4),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::splash, 4}}); }},
        {"chargeable item carries its count", Wire().u8(0x78).u8(3).u16(item::chargeable).u8(4),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::chargeable, 4}}); }},
        {"plain item has no count", Wire().u8(0x78).u8(3).u16(item::ground),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::ground, 0}}); }},
        {"item past the table has no count", Wire().u8(0x78).u8(3).u16(item::past_table),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::past_table, 0}}); }},
        {"placeholder item has no count", Wire().u8(0x78).u8(3).u16(item::placeholder),
         [](GameState& s) { s.belongings.edit().inventory.push_back({3, InventoryItem{item::placeholder, 0}}); }},
        {"slot set again keeps one entry, now last", Wire().u8(0x78).u8(1).u16(item::ground),
         [](GameState& s) { s.belongings.edit().inventory = {{2, std::nullopt}, {1, InventoryItem{item::ground, 0}}}; },
         [](GameState& s) { s.belongings.edit().inventory = {{1, InventoryItem{item::stackable, 1}}, {2, std::nullopt}}; }},
        {"cleared slot without an entry gets one", Wire().u8(0x79).u8(4),
         [](GameState& s) { s.belongings.edit().inventory.push_back({4, std::nullopt}); }},
        {"cleared slot moves to the end", Wire().u8(0x79).u8(1),
         [](GameState& s) { s.belongings.edit().inventory = {{2, std::nullopt}, {1, std::nullopt}}; },
         [](GameState& s) { s.belongings.edit().inventory = {{1, InventoryItem{item::stackable, 1}}, {2, std::nullopt}}; }},
        {"world light", Wire().u8(0x82).u8(40).u8(215), [](GameState& s) { s.world_light = WorldLight{40, 215}; }},
        {"statistics in wire order", Wire().u8(0xA0).u16(1).u16(2).u16(3).u32(4).u16(5).u8(6).u16(7).u16(8).u8(9).u8(10).u8(11).u16(12),
         [](GameState& s) { s.stats = PlayerStats{4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}; }},
        {"skills as seven pairs", Wire().u8(0xA1).raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
         [](GameState& s) {
             s.skills = std::array<SkillLevel, 7>{{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}}};
         }},
        {"condition icons", Wire().u8(0xA2).u16(0x1234), [](GameState& s) { s.icons = 0x1234; }},
        {"fight modes", Wire().u8(0xA7).u8(1).u8(2).u8(3), [](GameState& s) { s.fight_modes = FightModes{1, 2, 3}; }},
        {"outfit window", Wire().u8(0xC8).raw(outfit_bytes()).u8(2).u16(128).str("Citizen").u8(3).u16(129).str("Hunter").u8(0)
                              .u8(1).u16(11).str("Mount").u8(0).u8(2).u16(12).str("a").u16(13).str("b").u8(0),
         [](GameState& s) {
             // After the current outfit come the outfits, each with id, name and addons, and then
             // four lists of id and name. Each has its own count byte: the counts 1, 0, 2 and 0
             // fill lists 0 and 2, and an empty list still uses up its byte.
             OutfitWindow w;
             w.current = outfit_value();
             w.outfits = {{128, "Citizen", 3}, {129, "Hunter", 0}};
             w.lists[0] = {{11, "Mount"}};
             w.lists[2] = {{12, "a"}, {13, "b"}};
             s.outfit_window.push_back(w);
         }},
        {"outfit window showing an item", Wire().u8(0xC8).u16(0).u16(3031).u16(0).u16(0).u16(0).str("").u8(0).u8(0).u8(0).u8(0).u8(0),
         [](GameState& s) {
             // Look type 0 makes the next two bytes an item id, 3031; the three extra looks and
             // the text still follow. The last five zero bytes are the outfit count and the four
             // list counts.
             OutfitWindow w;
             w.current.look_item = 3031;
             s.outfit_window.push_back(w);
         }},
        {"new VIP entry keeps its status byte", Wire().u8(0xD2).u32(8).str("Ann").u8(7),
         [](GameState& s) { s.social.edit().vip = {{"Bob", 5, 0}, {"Ann", 8, 7}}; }, [](GameState& s) { s.social.edit().vip = {{"Bob", 5, 0}}; }},
        {"known VIP entry is replaced in place", Wire().u8(0xD2).u32(5).str("Robert").u8(1),
         [](GameState& s) { s.social.edit().vip = {{"Robert", 5, 1}, {"Ann", 8, 0}}; },
         [](GameState& s) { s.social.edit().vip = {{"Bob", 5, 0}, {"Ann", 8, 0}}; }},
        {"VIP login", Wire().u8(0xD3).u32(8), [](GameState& s) { s.social.edit().vip = {{"Ann", 8, 1}}; },
         [](GameState& s) { s.social.edit().vip = {{"Ann", 8, 0}}; }},
        {"VIP logout", Wire().u8(0xD4).u32(8), [](GameState& s) { s.social.edit().vip = {{"Ann", 8, 0}}; },
         [](GameState& s) { s.social.edit().vip = {{"Ann", 8, 7}}; }},
        {"VIP login of an unknown id", Wire().u8(0xD3).u32(9), nothing, [](GameState& s) { s.social.edit().vip = {{"Ann", 8, 0}}; }},
        {"VIP logout of an unknown id", Wire().u8(0xD4).u32(9), nothing, [](GameState& s) { s.social.edit().vip = {{"Ann", 8, 1}}; }},

        // Quick loot, handled by the dispatcher itself.
        {"quick loot slots", Wire().u8(0xC0).u8(1).u8(2).u8(0).u16(5).u8(4).u16(6),
         [](GameState& s) {
             // The first byte is the flag and the second the number of pairs, each a slot byte and
             // a two-byte value. Slots that no pair names keep their default, and a pair with
             // value 0 brings its slot back to it.
             LootContainers l;
             l.flag = true;
             l.slots[0] = 5;
             l.slots[4] = 6;
             s.quick_loot = l;
         }},
        {"quick loot: a later pair empties its slot", Wire().u8(0xC0).u8(0).u8(2).u8(2).u16(100).u8(2).u16(0),
         [](GameState& s) { s.quick_loot = LootContainers{}; }},
        {"quick loot: a slot past 4 is ignored, the record still arrives", Wire().u8(0xC0).u8(0).u8(1).u8(9).u16(100),
         [](GameState& s) { s.quick_loot = LootContainers{}; }},
    };
}

TEST(SessionAndPlayerMessages, DecodeIntoTheStateAndConsumeExactlyTheirBytes) {
    for (const PlayerDecodeCase& c : cases()) {
        SCOPED_TRACE(c.name);
        GameState state;
        if (c.before) c.before(state);
        // Copied after before() has run and ahead of the decoding, so the entries prepared for the
        // case are part of what must come out unchanged.
        GameState expected = state;
        c.effect(expected);

        const Applied applied = decode(c.message, state);
        ASSERT_TRUE(applied.result.has_value()) << to_string(applied.result.error());
        // Also catches a decoder that gets the state right but reads too little, which would put
        // the next message out of step.
        EXPECT_EQ(applied.consumed, c.message.size() - c.left_unread);
        EXPECT_TRUE(state == expected) << "differs in: " << testing::differing_fields(state, expected);
    }
}

// Every message but the death message fails as truncated when cut short anywhere, and changes nothing.
TEST(SessionAndPlayerMessages, CutShortFailAsTruncatedAndChangeNothing) {
    for (const PlayerDecodeCase& c : cases()) {
        // Death is left out because a bare 0x28 is a whole message, so a cut one can still decode.
        // Bytes left unread belong to the next message, and cutting them away does not shorten
        // this one.
        if (c.message.at(0) == 0x28 || c.left_unread != 0) continue;
        // Starts at 1 because decode() needs the opcode; a message of one byte, such as a ping,
        // has nothing to cut.
        for (std::size_t length = 1; length < c.message.size(); ++length) {
            SCOPED_TRACE(c.name + ", cut to " + std::to_string(length) + " bytes");
            GameState state;
            if (c.before) c.before(state);
            // Taken after before(), so entries already there are covered too: storing a part
            // before the rest of the message has been read would show here.
            const GameState before = state;
            const Applied applied = decode(Bytes(c.message.begin(), c.message.begin() + std::ptrdiff_t(length)), state);
            // Has to stop on success, since error() may be called only on a failed result.
            ASSERT_FALSE(applied.result.has_value());
            EXPECT_EQ(applied.result.error(), GameError::from_protocol(protocol::ProtocolError::truncated()));
            EXPECT_TRUE(state == before) << "changed: " << testing::differing_fields(state, before);
        }
    }
}

TEST(SessionAndPlayerMessages, InvalidUtf8InATextIsReplacedNotRejected) {
    GameState state;
    // The length 2 counts bytes. 0xFF never occurs in UTF-8 and becomes the replacement character
    // U+FFFD, the bytes EF BF BD, so the text grows from two bytes to four.
    const Applied applied = decode(Wire().u8(0x15).u16(2).u8('A').u8(0xFF), state);
    ASSERT_TRUE(applied.result.has_value());
    EXPECT_EQ(state.notice_text, "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace kemu::game
