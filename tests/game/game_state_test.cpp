/*
 * Checks the questions that the game state and the shop answer from data they already hold: which
 * party is the player's own, which parties invite the player, what colour marks a creature at a
 * given time, and which shop row matches an item. The tests fill the containers directly, with no
 * message decoded, and then query them. Party and mark data are written through `edit()`, and the
 * queries read them back from the same state object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/game_state.hpp"

namespace kemu::game {
namespace {

// `self` sets the mark that tells the player's own entry from the other members.
PartyMember member(std::uint32_t id, bool self) {
    PartyMember m;
    m.id = id;
    m.self_mark = self;
    return m;
}

// The key is also stored inside the party, so callers pass the same number they use as the map
// index; the tests identify a returned party by it.
PartyState party_of(std::uint32_t key, std::vector<PartyMember> members, std::vector<std::uint32_t> invited) {
    PartyState p;
    p.members = std::move(members);
    p.key = key;
    for (std::uint32_t id : invited) p.invitations.push_back({id, "i"});
    return p;
}

// Parties go in as 20, 10, 5, so insertion order cannot give the answer. Party 5 has the lowest
// key but no marked member, which leaves 10 ahead of 20.
TEST(GameStateParty, OwnPartyIsTheFirstInKeyOrderThatHoldsThePlayer) {
    GameState state;
    EXPECT_EQ(state.party(), nullptr);
    state.social.edit().parties[20] = party_of(20, {member(1, false), member(2, true)}, {});
    state.social.edit().parties[10] = party_of(10, {member(3, true)}, {});
    state.social.edit().parties[5] = party_of(5, {member(4, false)}, {});
    ASSERT_NE(state.party(), nullptr);
    EXPECT_EQ(state.party()->key, 10u);
}

TEST(GameStateParty, InvitationsListEachInvitingPartyOnceAndNoneWhileInAParty) {
    const std::uint32_t me = 42;
    GameState state;
    EXPECT_TRUE(state.invitations_to(me).empty());
    // Two invitations to the same player in one party must still yield one entry.
    state.social.edit().parties[30] = party_of(30, {member(1, false)}, {me, me});
    state.social.edit().parties[20] = party_of(20, {member(2, false)}, {7});
    state.social.edit().parties[10] = party_of(10, {member(3, false)}, {me});
    const auto inviting = state.invitations_to(me);
    ASSERT_EQ(inviting.size(), 2u);
    EXPECT_EQ(inviting[0]->key, 10u);
    EXPECT_EQ(inviting[1]->key, 30u);

    // Joining party 40 hides the invitations from 10 and 30, although both are still stored.
    state.social.edit().parties[40] = party_of(40, {member(me, true)}, {});
    EXPECT_TRUE(state.invitations_to(me).empty());
}

// The deadline itself is already too late: one nanosecond earlier gives 180, the exact instant
// gives nothing.
TEST(GameStateCreatureSquare, ShowsTheColourStrictlyBeforeTheDeadline) {
    const base::SteadyTime deadline{std::chrono::seconds(100)};
    GameState state;
    EXPECT_FALSE(state.creature_square(1, deadline));
    state.marks.edit().creature_squares[1] = {deadline, 180};
    EXPECT_EQ(state.creature_square(1, deadline - std::chrono::nanoseconds(1)), 180);
    EXPECT_FALSE(state.creature_square(1, deadline));
    EXPECT_FALSE(state.creature_square(2, deadline - std::chrono::seconds(1)));
}

TEST(ShopStateRow, FindsTheFirstRowWithItemAndSubType) {
    // Rows "b" and "c" share item 100 and sub-type 1, so the lookup has to return "b", the earlier
    // one.
    const ShopState shop{{{100, 0, "a", 1, 2, 3}, {100, 1, "b", 1, 2, 3}, {100, 1, "c", 1, 2, 3}}};
    struct Case {
        std::uint16_t item;
        std::uint8_t sub_type;
        const char* name;  // nullptr: no row
    };
    for (const Case& c : {Case{100, 1, "b"}, Case{100, 0, "a"}, Case{100, 2, nullptr}, Case{101, 0, nullptr}}) {
        const ShopItem* row = shop.row(c.item, c.sub_type);
        if (c.name == nullptr) {
            EXPECT_EQ(row, nullptr) << c.item << "/" << int(c.sub_type);
        } else {
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->name, c.name);
        }
    }
}

}  // namespace
}  // namespace kemu::game
