// Merchant shop, player trade and market messages.

#include <gtest/gtest.h>

#include "support/frame.hpp"

namespace kemu::game {
namespace {

using testing::Bytes;
using testing::DecodeCase;
using testing::Wire;
namespace item = testing::item;

// Replaces any market with a fresh one. The active_offers of 1 is a mark: a message that should
// only fill in part of the market must leave it standing.
void open_market(GameState& s) { s.trade.edit().market.emplace().active_offers = 1; }

// The expected form of what browsed_entry and own_entry write: counter 3, amount 10 and the price
// are fixed in all three and must be changed together. Kind is 0 for the first list of a message
// and 1 for the second.
MarketOffer offer(std::uint8_t kind, std::uint16_t item_id, std::uint32_t time, std::string player = {},
                  std::uint8_t offer_state = 0) {
    MarketOffer o;
    o.player = std::move(player);
    // Needs more than 32 bits: a decoder reading a u32 would store 1 and leave four bytes to
    // garble the next field.
    o.price = 0x1'0000'0001;
    o.time = time;
    o.counter = 3;
    o.item_id = item_id;
    o.amount = 10;
    o.kind = kind;
    o.state = offer_state;
    return o;
}

// Entries of the three offer list layouts, with the fields `offer` fills in.
Wire& browsed_entry(Wire& w, std::uint32_t time, std::string_view player) {
    // No item id here, since the message head gives it once for both lists.
    return w.u32(time).u16(3).u16(10).u64(0x1'0000'0001).str(player);
}
// Carries its own item id but no player name, so the offers expected from it have an empty player.
Wire& own_entry(Wire& w, std::uint32_t time, std::uint16_t item_id) {
    return w.u32(time).u16(3).u16(item_id).u16(10).u64(0x1'0000'0001);
}

Bytes browsed_lists(std::uint16_t item_id) {
    Wire w;
    w.u8(0xF9).u16(item_id).u32(1);
    // The helper returns the same Wire, so the u32 chained behind the entry is the second list's
    // count: one buy offer, then two sell offers.
    browsed_entry(w, 1, "Ann").u32(2);
    browsed_entry(w, 2, "Bob");
    browsed_entry(w, 3, "Cid");
    return w;
}

// 0xFFFF in the item id's place marks the history. Its entries are own entries with a state byte
// added: 2 is within range and kept, 7 is past 3 and stored as 0.
Bytes history_lists() {
    Wire w;
    w.u8(0xF9).u16(0xFFFF).u32(1);
    own_entry(w, 1, 300).u8(2).u32(1);
    own_entry(w, 2, 301).u8(7);
    return w;
}

Bytes detail_bytes() {
    Wire w;
    w.u8(0xF8).u16(300);
    // Fifteen strings, counted from 1. A u16 of 0 is an empty string, so only 2 and 15 have text;
    // the gap and the last place show that the index is kept rather than renumbered.
    for (int index = 1; index <= 15; ++index) {
        if (index == 2) w.str("heavy");
        else if (index == 15) w.str("rare");
        else w.u16(0);
    }
    // A count byte precedes the records of each side: one record here, none for the other.
    w.u8(1).u32(5).u64(500).u64(120).u64(80);  // buy statistics
    w.u8(0);                                   // sell statistics
    return w;
}

// The items come from tiny_things, where a stackable is followed by a count byte in a trade side
// and a ground is not; the ground's count is then stored as 0. Cases with a `before` start from
// older data, so appending instead of replacing would show.
std::vector<DecodeCase> trade_shop_cases() {
    return {
        {"shop rows replace the earlier shop",
         Wire().u8(0x7A).u8(2).u16(item::ground).u8(0).str("Torch").u32(800).u32(2).u32(1)
             .u16(item::stackable).u8(3).str("Arrow").u32(70).u32(3).u32(0),
         [](GameState& s) {
             s.trade.edit().shop = ShopState{{{item::ground, 0, "Torch", 800, 2, 1}, {item::stackable, 3, "Arrow", 70, 3, 0}}};
         },
         [](GameState& s) { s.trade.edit().shop = ShopState{{{1, 1, "Old", 1, 1, 1}}}; }},
        {"goods and money", Wire().u8(0x7B).u32(1234).u8(2).u16(item::ground).u8(1).u16(item::stackable).u8(40),
         [](GameState& s) { s.trade.edit().shop_goods = ShopGoods{{{item::ground, 1}, {item::stackable, 40}}, 1234}; }},
        {"shop closed forgets the goods too", Wire().u8(0x7C),
         [](GameState& s) { s.trade.edit().shop.reset(); s.trade.edit().shop_goods.reset(); },
         [](GameState& s) { s.trade.edit().shop = ShopState{}; s.trade.edit().shop_goods = ShopGoods{{}, 5}; }},
        {"own trade side, counts only for counted items",
         Wire().u8(0x7D).str("Ann").u8(2).u16(item::stackable).u8(7).u16(item::ground),
         [](GameState& s) { s.trade.edit().own_trade = TradeSide{"Ann", {{item::stackable, 7}, {item::ground, 0}}}; }},
        {"partner's trade side replaces the earlier one", Wire().u8(0x7E).str("Bob").u8(0),
         [](GameState& s) { s.trade.edit().counter_trade = TradeSide{"Bob", {}}; },
         [](GameState& s) { s.trade.edit().counter_trade = TradeSide{"Old", {{1, 1}}}; }},
        {"trade closed", Wire().u8(0x7F), [](GameState& s) { s.trade.edit().own_trade.reset(); s.trade.edit().counter_trade.reset(); },
         [](GameState& s) { s.trade.edit().own_trade = TradeSide{"Ann", {}}; s.trade.edit().counter_trade = TradeSide{"Bob", {}}; }},
    };
}

// Cases without an open market still need their body read to the end, or the follower would be
// decoded from the wrong byte.
std::vector<DecodeCase> market_cases() {
    return {
        {"market opens with balance and depot",
         Wire().u8(0xF6).u8(4).u64(0x1'0000'0000).u16(2).u16(300).u16(5).u16(301).u16(1),
         [](GameState& s) {
             // Built from a new MarketState, so the browsed_item of 9 set beforehand must be gone
             // after opening.
             MarketState m;
             m.active_offers = 4;
             m.balance = 0x1'0000'0000;
             m.depot_items = {{300, 5}, {301, 1}};
             s.trade.edit().market = m;
         },
         [](GameState& s) { s.trade.edit().market.emplace().browsed_item = 9; }},
        {"market closes", Wire().u8(0xF7), [](GameState& s) { s.trade.edit().market.reset(); }, open_market},
        {"detail keeps the non-empty descriptions with their index", detail_bytes(),
         [](GameState& s) {
             s.trade.edit().market->detail = MarketDetail{300, {{2, "heavy"}, {15, "rare"}}, {{5, 500, 120, 80}}, {}};
         },
         open_market},
        {"detail without an open market is read and dropped", detail_bytes(), testing::no_change},
        {"offers of a browsed item carry its id", browsed_lists(300),
         [](GameState& s) {
             // The id 300 from the head is stored both as the browsed item and in each offer.
             s.trade.edit().market->browsed_item = 300;
             s.trade.edit().market->buy_offers = {offer(0, 300, 1, "Ann")};
             s.trade.edit().market->sell_offers = {offer(1, 300, 2, "Bob"), offer(1, 300, 3, "Cid")};
         },
         open_market},
        {"own offers", [] {
             // A named Wire is needed because own_entry takes a reference that cannot bind to a
             // temporary, hence the lambda called on the spot.
             Wire w;
             w.u8(0xF9).u16(0xFFFE).u32(0).u32(1);
             own_entry(w, 5, 301);
             return w.bytes();
         }(),
         [](GameState& s) {
             // The message's first list has a count of 0, which must clear the buy offer placed
             // there beforehand.
             s.trade.edit().market->own_buy_offers = {};
             s.trade.edit().market->own_sell_offers = {offer(1, 301, 5)};
         },
         [](GameState& s) { open_market(s); s.trade.edit().market->own_buy_offers = {offer(0, 1, 1)}; }},
        {"history turns a state past 3 into 0", history_lists(),
         [](GameState& s) {
             s.trade.edit().market->history_buy = {offer(0, 300, 1, "", 2)};
             s.trade.edit().market->history_sell = {offer(1, 301, 2, "", 0)};
         },
         open_market},
        {"history without an open market is read and dropped", history_lists(), testing::no_change},
    };
}

TEST(TradeAndShopMessages, DecodeIntoTheStateAndLeaveTheNextMessageWhole) {
    testing::expect_decodes(trade_shop_cases());
}

TEST(TradeAndShopMessages, CutShortFailAsTruncatedAtTheirOffsetAndChangeNothing) {
    // With no exception passed, each cut must leave the state as it was, even inside a second shop
    // row. The one-byte closing messages have nothing to cut and are skipped.
    testing::expect_cut_short_fails(trade_shop_cases());
}

TEST(MarketMessages, DecodeIntoTheStateAndLeaveTheNextMessageWhole) {
    // Each message of the market but its closing is an answer to what the player asked of it.
    std::vector<DecodeCase> cases = market_cases();
    for (DecodeCase& c : cases) {
        if (c.message.at(0) == 0xF7) continue;
        // The init-capture copies the old effect before the assignment; reaching it through `c`
        // would make the new effect call itself. The count also rises in the cases that are read
        // and dropped.
        c.effect = [effect = c.effect](GameState& s) {
            effect(s);
            ++s.market_answers;
        };
    }
    testing::expect_decodes(cases);
}

// An offer message stores its first list as soon as it is read, so only it may change on failure. The
// opening message is left to its own test: cut after its first three bytes it is a whole short form.
TEST(MarketMessages, CutShortFailAsTruncatedAtTheirOffset) {
    std::vector<DecodeCase> cases = market_cases();
    std::erase_if(cases, [](const DecodeCase& c) { return c.message.at(0) == 0xF6; });
    // This lifts only the comparison of states for 0xF9; the error kind, the offset and the
    // applied follower are still checked.
    testing::expect_cut_short_fails(cases, [](const DecodeCase& c) { return c.message.at(0) == 0xF9; });
}

TEST(MarketMessages, AFailingSecondOfferListKeepsTheBrowsedItemAndTheFirstList) {
    Wire w;
    w.u8(0xF9).u16(300).u32(1);
    // The second list announces one entry but holds only its four-byte time, so reading fails
    // after the first list is stored.
    browsed_entry(w, 1, "Ann").u32(1).u32(2);
    GameState state;
    open_market(state);
    ASSERT_TRUE(testing::run_frame(w, state).failure);
    EXPECT_EQ(state.trade->market->browsed_item, 300);
    EXPECT_EQ(state.trade->market->buy_offers, (std::vector<MarketOffer>{offer(0, 300, 1, "Ann")}));
}

// The opening message's short form (a byte and an unused u16) is told from the long one only by the
// bytes left up to the end of the frame. The server sends it last in its frame; anything behind it
// makes it read as the long form.
TEST(MarketMessages, TheOpeningFormIsChosenByTheBytesLeftInTheFrame) {
    const Bytes short_form = Wire().u8(0xF6).u8(4).u16(0xBEEF);
    {
        SCOPED_TRACE("short form last in its frame: an empty market");
        GameState state;
        // The follower goes in front here, since the short form must end the frame.
        const auto run = testing::run_frame(testing::cat(testing::follower(), short_form), state);
        ASSERT_FALSE(run.failure);
        ASSERT_TRUE(state.trade->market);
        MarketState empty;
        empty.active_offers = 4;
        // Comparing the whole market shows that 0xBEEF is stored nowhere.
        EXPECT_EQ(*state.trade->market, empty);
        EXPECT_TRUE(state.world_light);
    }
    {
        SCOPED_TRACE("a byte and exactly three more: the long form, short of its balance");
        GameState state;
        // Three bytes after the first are one more than the short form has, and too few for the
        // eight-byte balance.
        const auto run = testing::run_frame(Wire().u8(0xF6).u8(4).u8(1).u8(2).u8(3), state);
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(run.failure->protocol, protocol::ProtocolError::truncated());
        EXPECT_FALSE(state.trade->market);
    }
    {
        SCOPED_TRACE("short form followed by another message: read as the long form");
        GameState state;
        const auto run = testing::run_frame(testing::cat(short_form, testing::follower()), state);
        // Two bytes of the u16 and three of the light message are five: the long form's u64 balance
        // does not fit, the message fails, and the light message is lost with the rest of the frame.
        ASSERT_TRUE(run.failure);
        EXPECT_EQ(run.failure->protocol, protocol::ProtocolError::truncated());
        EXPECT_EQ(run.failure->offset, 0u);
        EXPECT_FALSE(state.trade->market);
        EXPECT_FALSE(state.world_light);
    }
    {
        SCOPED_TRACE("short form followed by bytes that fit: they are swallowed as balance and depot");
        GameState state;
        // Eight bytes: the first six complete the balance and the last two are a depot count of 0.
        const Bytes after = Wire().u8(0x82).u8(1).u8(2).u8(0x82).u8(3).u8(4).u16(0);
        const auto run = testing::run_frame(testing::cat(short_form, after), state);
        ASSERT_FALSE(run.failure);
        ASSERT_EQ(run.applied.size(), 1u);
        ASSERT_TRUE(state.trade->market);
        // Little-endian, from the lowest byte: EF BE from the short form, then 82 01 02 82 03 04.
        // Both would-be light messages are inside the balance, so only one message is applied.
        EXPECT_EQ(state.trade->market->balance, 0x040382020182BEEFull);
        EXPECT_FALSE(state.world_light);
    }
}

TEST(MarketMessages, AnOfferCountTheMessageCannotHoldFailsFast) {
    GameState state;
    open_market(state);
    // The count promises 4294967295 entries and no byte follows. The browsed item is stored before
    // the count is found too large, so it stays while the list remains empty.
    const auto run = testing::run_frame(Wire().u8(0xF9).u16(300).u32(0xFFFFFFFF), state);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(run.failure->protocol, protocol::ProtocolError::truncated());
    EXPECT_EQ(state.trade->market->browsed_item, 300);
    EXPECT_TRUE(state.trade->market->buy_offers.empty());
}

}  // namespace
}  // namespace kemu::game
