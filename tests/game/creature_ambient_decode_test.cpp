// Creature and ambient messages: each changes what its table row says and reads exactly its bytes
// (the known message after it in the same frame is applied too).

#include <gtest/gtest.h>

#include <chrono>

#include "game/opcodes/ambient.hpp"
#include "support/map_fixture.hpp"
#include "support/state_diff.hpp"

namespace kemu::game {
namespace {

using namespace testing;
using world::Creature;
using world::Item;
using world::Position;
using world::Tile;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for every test.
const dat::Things& things() {
    static const dat::Things table = tiny_things();
    return table;
}

// The id 9 is the one most messages below name; the expected effects look the rat up by it.
Creature rat() {
    Creature c;
    c.id = 9;
    c.name = "Rat";
    c.health = 100;
    return c;
}

// The rat stands on two squares (a copy the server never cleaned up); (10, 10) comes first in
// iteration order.
GameState with_two_rats() {
    GameState s;
    s.world.emplace(world::Position{10, 10, 7});
    // Each call of rat() makes a separate creature with the same id, so a change to one square
    // does not reach the other by itself. The ground item makes the two tiles differ as well.
    s.world->insert_tile({10, 10, 7}, Tile{Item{item::ground, 0}, rat()});
    s.world->insert_tile({40, 10, 7}, Tile{rat()});
    return s;
}

// A case that does not name a starting state gets the map with two rats.
struct Case {
    std::string name;
    Bytes message;
    std::function<void(GameState&)> effect;
    std::function<GameState()> before = with_two_rats;
};

// Used for health and outfit, which must change both squares. Light, speed, skull and shield go
// through the world's own setters instead, so for those the expected state relies on the setter to
// pick the copy.
void on_both(GameState& s, const std::function<void(Creature&)>& f) { s.world->edit_creatures(9, f); }

// Besides the map, lights and speeds are kept in lists under the creature's id, which is why a
// light for id 77 is stored although no such creature stands on the map. The health case without a
// map expects no change and no failure: its bytes are still read, so the message after it can be
// applied.
std::vector<Case> cases() {
    return {
        {"health reaches every copy", Wire().u8(0x8C).u32(9).u8(40), [](GameState& s) { on_both(s, [](Creature& c) { c.health = 40; }); }},
        {"light is recorded and reaches the first copy", Wire().u8(0x8D).u32(9).u8(3).u8(215),
         [](GameState& s) {
             s.marks.edit().creature_lights = {{9, {3, 215}}};
             s.world->set_creature_light(9, {3, 215});
         }},
        {"light for a creature off the map is still recorded", Wire().u8(0x8D).u32(77).u8(3).u8(215),
         [](GameState& s) { s.marks.edit().creature_lights = {{5, {1, 1}}, {77, {3, 215}}}; },
         [] {
             // The entry for creature 5 must stay in front, with the new one for 77 added behind
             // it.
             GameState s = with_two_rats();
             s.marks.edit().creature_lights = {{5, {1, 1}}};
             return s;
         }},
        {"a second light replaces the entry in place", Wire().u8(0x8D).u32(9).u8(4).u8(5),
         [](GameState& s) {
             s.marks.edit().creature_lights = {{9, {4, 5}}, {5, {1, 1}}};
             s.world->set_creature_light(9, {4, 5});
         },
         [] {
             GameState s = with_two_rats();
             // Creature 9 stands before 5 here. Removing its entry and adding it again would
             // reverse the two, so the update has to happen in place.
             s.marks.edit().creature_lights = {{9, {3, 215}}, {5, {1, 1}}};
             return s;
         }},
        {"outfit with look type 0 shows an item on every copy",
         Wire().u8(0x8E).u32(9).u16(0).u16(3031).u16(1).u16(2).u16(3).str("x"),
         [](GameState& s) {
             // The look type on the wire is 0, and the u16 after it is then read as the item 3031.
             // The outfit's other fields keep their defaults.
             world::Outfit o;
             o.look_item = 3031;
             o.extra_looks[0] = 1;
             o.extra_looks[1] = 2;
             o.extra_looks[2] = 3;
             o.look_text = "x";
             on_both(s, [&](Creature& c) { c.outfit = o; });
         }},
        {"speed is recorded and reaches the first copy", Wire().u8(0x8F).u32(9).u16(320),
         [](GameState& s) {
             s.marks.edit().creature_speeds = {{9, 320}};
             s.world->set_creature_speed(9, 320);
         }},
        {"skull reaches the first copy", Wire().u8(0x90).u32(9).u8(3), [](GameState& s) { s.world->set_creature_skull(9, 3); }},
        {"shield reaches the first copy", Wire().u8(0x91).u32(9).u8(2), [](GameState& s) { s.world->set_creature_shield(9, 2); }},
        {"health without a map is read and dropped", Wire().u8(0x8C).u32(9).u8(40), [](GameState&) {}, [] { return GameState{}; }},
        {"target cancelled has no body", Wire().u8(0xA3), [](GameState& s) { s.target_cancelled = true; }},
        {"walk cancelled keeps its direction", Wire().u8(0xB5).u8(3), [](GameState& s) { s.walk_cancelled = 3; }},
        {"effect", Wire().u8(0x83).u16(100).u16(200).u8(7).u8(12),
         [](GameState& s) { s.ambient_events.emplace_back(ambient::Effect{{100, 200, 7}, 12}); }},
        {"animated text", Wire().u8(0x84).u16(100).u16(200).u8(7).u8(180).str("-25"),
         [](GameState& s) { s.ambient_events.emplace_back(ambient::AnimatedText{"-25", {100, 200, 7}, 180}); }},
        {"missile", Wire().u8(0x85).u16(100).u16(200).u8(7).u16(103).u16(198).u8(7).u8(4),
         [](GameState& s) { s.ambient_events.emplace_back(ambient::Missile{{100, 200, 7}, {103, 198, 7}, 4}); }},
    };
}

TEST(CreatureAndAmbientMessages, DecodeIntoTheStateAndConsumeExactlyTheirBytes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        GameState state = c.before();
        // The copy is taken before the message runs, so the comparison covers the whole state and
        // also catches changes the case does not mention.
        GameState expected = state;
        c.effect(expected);
        // This is the effect of the sentinel message that follows. If the message under test read
        // a byte too many or too few, the sentinel would not decode to these values.
        expected.world_light = WorldLight{42, 7};
        CreatureNames names;
        const auto run = run_frame(cat({c.message, sentinel()}), state, names, things());
        // The applied list holds the opcodes in order, here the case's own and then 0x82 of the
        // sentinel.
        ASSERT_EQ(run.applied, (std::vector<std::uint8_t>{c.message[0], 0x82}));
        EXPECT_TRUE(state == expected) << "differs in: " << differing_fields(state, expected);
    }
}

TEST(CreatureAndAmbientMessages, CutShortFailAsTruncatedAndChangeNothing) {
    for (const Case& c : cases()) {
        // Lengths start at 1 so that the opcode is always there. A message without a body, such as
        // 0xA3, has no shorter form and skips the loop.
        for (std::size_t length = 1; length < c.message.size(); ++length) {
            SCOPED_TRACE(c.name + ", cut to " + std::to_string(length));
            GameState state = c.before();
            const GameState before = state;
            CreatureNames names;
            const auto run = run_frame(Bytes(c.message.begin(), c.message.begin() + std::ptrdiff_t(length)), state, names, things());
            ASSERT_EQ(run.failures.size(), 1u);
            EXPECT_EQ(run.failures[0], GameError::from_protocol(protocol::ProtocolError::truncated()));
            // All fields must be read before the first one is applied, even where the cut falls in
            // the last byte.
            EXPECT_TRUE(state == before) << "changed: " << differing_fields(state, before);
        }
    }
}

TEST(CreatureAndAmbientMessages, ACreatureSquareLastsOneSecondFromItsLastMessage) {
    using namespace std::chrono_literals;
    GameState state;
    // A fixed time passed in by hand lets the test check the exact millisecond of expiry without
    // waiting.
    const base::SteadyTime t0{10s};
    // apply_at receives the opcode as an argument, so the message built here starts with the
    // creature id. The ASSERT inside leaves only the lambda, not the whole test.
    auto square = [&](std::uint32_t id, std::uint8_t colour, base::SteadyTime now) {
        protocol::InputMessage m(Wire().u32(id).u8(colour).bytes());
        ASSERT_TRUE(opcodes::ambient::apply_at(0x86, m, state, now));
        EXPECT_TRUE(m.at_end());
    };
    square(9, 5, t0);
    square(8, 1, t0);
    square(9, 6, t0 + 500ms);
    // The second message at 500 ms replaces both values: the end moves from t0 + 1000 ms to t0 +
    // 1500 ms, and the colour from 5 to 6.
    EXPECT_EQ(state.marks->creature_squares.at(9), (CreatureSquare{t0 + 1500ms, 6}));
    EXPECT_EQ(state.creature_square(9, t0 + 1499ms), 6);
    // The end time itself no longer counts as shown; one millisecond earlier the square is still
    // there.
    EXPECT_EQ(state.creature_square(9, t0 + 1500ms), std::nullopt);
    square(7, 2, t0 + 1s);  // the square of 8 expired exactly now: it goes
    EXPECT_FALSE(state.marks->creature_squares.contains(8));
    // Storing a new square clears out expired ones only, and the square of 9 has another 500 ms to
    // run.
    EXPECT_TRUE(state.marks->creature_squares.contains(9));

    // Through the dispatcher, on the process clock, followed by another message.
    CreatureNames names;
    const auto run = run_frame(cat({Wire().u8(0x86).u32(5).u8(3), sentinel()}), state, names, things());
    EXPECT_EQ(run.applied, (std::vector<std::uint8_t>{0x86, 0x82}));
    // The dispatcher stamps the square with the real clock, so this lookup has to happen within
    // one second of the run above.
    EXPECT_EQ(state.creature_square(5, std::chrono::steady_clock::now()), 3);
}

}  // namespace
}  // namespace kemu::game
