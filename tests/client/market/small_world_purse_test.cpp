// The small world's one purse: the shop's money, the market's balance, a house bid's gold and a charm bought for
// gold all come from the same coins and bank, so that what one of them spends is gone in the others; and what a
// character leaves in the market (its offers, its purse) is there again when it logs in again to the same run of
// the server. Each answer is read by the client's own decoders: the market's and the shop's messages into a copy
// of the game state, the charms' and houses' by the cyclopedia's parser.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/app/market/market_model.hpp"
#include "client/support/small_world_asking.hpp"
#include "dat/things.hpp"
#include "game/cyclopedia/message.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "protocol/message.hpp"
#include "testserver/charms.hpp"
#include "testserver/small_world.hpp"

namespace vandel::testing::small_world_purse {
namespace {

namespace cyc = kemu::game::cyclopedia;
using kemu::testserver::Bytes;
using kemu::testserver::Purse;
using kemu::testserver::SmallMarket;
using kemu::testserver::SmallWorld;
using kemu::testserver::WorldKeep;

// What the player says aloud (0x96, type 1, the text).
Bytes say(const std::string& text) {
    Bytes m{0x96, 1, static_cast<std::uint8_t>(text.size()), 0};
    m.insert(m.end(), text.begin(), text.end());
    return m;
}

void put_u16(Bytes& m, std::uint16_t v) {
    m.push_back(static_cast<std::uint8_t>(v));
    m.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(Bytes& m, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) m.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The world's answers to a message applied to the client's copy of the game state, as the network thread applies
// each frame: message after message, the rest of a frame dropped at one that fails.
void apply_answers(const std::vector<Bytes>& answers, kemu::game::GameState& state) {
    static const kemu::dat::Things types;
    kemu::game::CreatureNames names;
    for (const Bytes& frame : answers) {
        for (std::size_t at = 0; at < frame.size();) {
            kemu::protocol::InputMessage body(Bytes(frame.begin() + static_cast<std::ptrdiff_t>(at) + 1, frame.end()));
            const auto applied = kemu::game::apply_opcode(frame[at], body, types, names, state);
            EXPECT_TRUE(applied) << "message " << int{frame[at]};
            if (!applied) break;
            at += 1 + body.pos();
        }
    }
}

// A session of "Aldric" in the world `keep` holds, and what the client learns of its purse from every desk.
struct Session {
    explicit Session(const std::shared_ptr<WorldKeep>& keep) : world(7, "Aldric", keep) { (void)world.enter(); }

    // What the world answers to `message`, in the client's copy of the game state.
    const kemu::game::GameState& send(const Bytes& message) {
        apply_answers(world.answer(message), state);
        return state;
    }
    // The market opened near Marla: its balance and the character's active offers.
    const kemu::game::MarketState& market() {
        state.trade.edit().market.reset();
        const auto& opened = send(say("market")).trade->market;
        EXPECT_TRUE(opened);
        static const kemu::game::MarketState none;
        return opened ? *opened : none;
    }
    // The money Marla's shop tells, once it is open.
    std::uint64_t shop() {
        state.trade.edit().shop_goods.reset();
        const auto& goods = send(say("trade")).trade->shop_goods;
        EXPECT_TRUE(goods);
        return goods ? goods->money : 0;
    }
    // A purchase from the open shop: 0x7A, the item, its sub-type, the amount, capacity not ignored, no backpack.
    std::uint64_t buy(std::uint16_t item, std::uint8_t amount) {
        Bytes message{0x7A};
        put_u16(message, item);
        message.insert(message.end(), {0, amount, 0, 0});
        state.trade.edit().shop_goods.reset();
        const auto& goods = send(message).trade->shop_goods;
        EXPECT_TRUE(goods);
        return goods ? goods->money : 0;
    }
    cyc::charms::CharmState charms() {
        const auto states = all_of<cyc::charms::CharmState>(ask(world, R"({"t":"charms","v":""})"));
        EXPECT_EQ(states.size(), 1u);
        return states.empty() ? cyc::charms::CharmState{} : states.back();
    }
    cyc::houses::HouseOwn house(std::uint32_t id) {
        const auto states =
            houses_of<cyc::houses::HouseState>(ask(world, R"({"t":"house_state","house_id":)" + std::to_string(id) + "}"));
        EXPECT_EQ(states.size(), 1u);
        return states.empty() ? cyc::houses::HouseOwn{} : states.back().own;
    }

    SmallWorld world;
    kemu::game::GameState state;
};

// A new offer: 0xF6, the kind (0 buy, 1 sell), the item, the amount, the u64 piece price, not anonymous.
Bytes create_offer(std::uint8_t kind, std::uint16_t item, std::uint16_t amount, std::uint64_t price) {
    Bytes create{0xF6, kind};
    put_u16(create, item);
    put_u16(create, amount);
    put_u32(create, static_cast<std::uint32_t>(price));
    put_u32(create, static_cast<std::uint32_t>(price >> 32));
    create.push_back(0);
    return create;
}

// The other player's offer of apples on sale in the book.
const kemu::testserver::MarketBook::Offer& irvelas_apples(const WorldKeep& keep) {
    const auto it = std::ranges::find_if(keep.market.offers, [](const auto& o) {
        return o.player == SmallWorld::trader_name && o.item == SmallMarket::apple && o.kind == 1;
    });
    EXPECT_NE(it, keep.market.offers.end());
    return *it;
}

TEST(SmallWorldPurse, TheShopTheMarketTheHousesAndTheCharmsSpendOnePurse) {
    kemu::testserver::CharmDesk::reset_books();
    const auto keep = std::make_shared<WorldKeep>();
    Session s(keep);
    // 1. As the character first comes: its coins in the shop and the charms, its bank in the market and the charms,
    //    both together in the houses.
    EXPECT_EQ(s.shop(), Purse::start_carried);
    EXPECT_EQ(s.market().balance, Purse::start_bank);
    auto charms = s.charms();
    EXPECT_EQ(charms.carried_gold, Purse::start_carried);
    EXPECT_EQ(charms.bank_gold, Purse::start_bank);
    EXPECT_EQ(s.house(1).spendable_gold, static_cast<std::int64_t>(Purse::start_carried + Purse::start_bank));

    // 2. A short sword bought from Marla for 30 coins: the coins go down everywhere.
    s.shop();
    EXPECT_EQ(s.buy(2900, 1), Purse::start_carried - 30);
    EXPECT_EQ(s.charms().carried_gold, Purse::start_carried - 30);

    // 3. Two of Irvela's apples bought in the market for 3 gold each: the bank pays 6.
    s.market();
    const auto& apples = irvelas_apples(*keep);
    Bytes accept{0xF8};
    put_u32(accept, apples.time);
    put_u16(accept, apples.counter);
    put_u16(accept, 2);
    const std::uint64_t bank = Purse::start_bank - 6;
    EXPECT_EQ(s.send(accept).trade->market->balance, bank);
    EXPECT_EQ(irvelas_apples(*keep).amount, 23);
    EXPECT_EQ(s.charms().bank_gold, bank);

    // 4. A bid of at most 5,000 on Stone Cottage holds its gold back: the market and the charms see it gone.
    const std::string bid = R"({"action":{"maximum":"5000","op":"bid"},"expected_generation":"1","expected_revision":"1","house_id":1)";
    const auto quotes = houses_of<cyc::houses::HouseQuote>(ask(s.world, bid + R"(,"t":"house_quote"})"));
    ASSERT_EQ(quotes.size(), 1u);
    ASSERT_TRUE(quotes[0].eligible && quotes[0].quote_id);
    const auto placed = houses_of<cyc::houses::HouseResult>(
        ask(s.world, bid + R"(,"quote_id":")" + *quotes[0].quote_id + R"(","request_id":"r1","t":"house_mutate"})"));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].state.own.reserved_gold, 5000);
    EXPECT_EQ(s.market().balance, bank - 5000);
    EXPECT_EQ(s.charms().bank_gold, bank - 5000);
    EXPECT_EQ(s.house(1).spendable_gold, static_cast<std::int64_t>(Purse::start_carried - 30 + bank - 5000));
    // Any house's state tells the same gold, the bid's escrow among it.
    const auto elsewhere = s.house(5);
    EXPECT_EQ(elsewhere.spendable_gold, static_cast<std::int64_t>(Purse::start_carried - 30 + bank - 5000));
    EXPECT_EQ(elsewhere.reserved_gold, 5000);
    EXPECT_FALSE(elsewhere.leading_maximum);

    // 5. The charms reset for 10,000 gold, paid from the bank: the market's balance follows; the coins pay nothing.
    charms = s.charms();
    const std::string reset = R"({"action":{"op":"reset"},"expected_revision":")" + std::to_string(charms.revision) + "\"";
    const auto priced = all_of<cyc::charms::CharmQuote>(ask(s.world, reset + R"(,"t":"charm_quote"})"));
    ASSERT_EQ(priced.size(), 1u);
    ASSERT_TRUE(priced[0].eligible);
    const auto reset_done = all_of<cyc::charms::CharmResult>(
        ask(s.world, reset + R"(,"quote_id":")" + priced[0].quote_id + R"(","request_id":"r2","t":"charm_mutate"})"));
    ASSERT_EQ(reset_done.size(), 1u);
    EXPECT_EQ(reset_done[0].status, cyc::charms::CharmResultStatus::Committed);
    EXPECT_EQ(s.market().balance, bank - 5000 - 10000);
    EXPECT_EQ(s.shop(), Purse::start_carried - 30);
}

TEST(SmallWorldPurse, ACharacterWhoLogsInAgainFindsItsOffersAndItsPurse) {
    kemu::testserver::CharmDesk::reset_books();
    const auto keep = std::make_shared<WorldKeep>();
    {
        Session first(keep);
        first.market();
        // A sell offer of 7 apples at 4 gold: 0xF6, kind 1, item, amount, u64 price, not anonymous.
        Bytes create{0xF6, 1};
        put_u16(create, SmallMarket::apple);
        put_u16(create, 7);
        put_u32(create, 4);
        put_u32(create, 0);
        create.push_back(0);
        EXPECT_EQ(first.send(create).trade->market->active_offers, 1);
        first.shop();
        first.buy(2900, 1);
    }
    // The next session of the same run: the offer is still the character's, its fee (the least, 20: 1 % of 28
    // gold is less) and its coins still spent, its apples still out of the depot.
    Session again(keep);
    const auto& market = again.market();
    EXPECT_EQ(market.active_offers, 1);
    EXPECT_EQ(market.balance, Purse::start_bank - 20);
    EXPECT_EQ(market.depot_items, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{SmallMarket::apple, 293},
                                                                                         {SmallMarket::short_sword, 1}}));
    EXPECT_EQ(again.shop(), Purse::start_carried - 30);
    // Another run of the server starts from the beginning.
    Session elsewhere(std::make_shared<WorldKeep>());
    EXPECT_EQ(elsewhere.market().active_offers, 0);
    EXPECT_EQ(elsewhere.shop(), Purse::start_carried);
}

}  // namespace
}  // namespace vandel::testing::small_world_purse

namespace vandel::testing::small_world_purse {
namespace {

// Creating an offer costs the fee the offer form shows for it, from the bank: 1 % of its total, at least 20 and at
// most 100,000 gold. A buy offer holds its total back as well; cancelled, an offer gives back what it held (the
// total, or the apples to the depot), never the fee. An offer the bank or the depot cannot cover is refused.
TEST(SmallWorldPurse, AnOfferCostsTheFeeTheOfferFormShows) {
    struct Case {
        std::uint8_t kind;
        std::uint16_t amount;
        std::uint64_t price;
        std::uint64_t bank;
        std::uint64_t fee;  // 0: refused
    };
    constexpr std::uint64_t rich = 1'000'000'000;
    const auto apples_in = [](const kemu::game::MarketState& m) {
        const auto it = std::ranges::find(m.depot_items, SmallMarket::apple, &std::pair<std::uint16_t, std::uint16_t>::first);
        return it == m.depot_items.end() ? 0 : int{it->second};
    };
    const Case cases[] = {
        {1, 7, 4, rich, 20},                  {1, 1, 1'500, rich, 20},          {1, 10, 500'000, rich, 50'000},
        {1, 1, 10'000'000, rich, 100'000},    {1, 300, 1'000'000, rich, 100'000}, {0, 3, 2'000, rich, 60},
        {1, 7, 4, 19, 0},                     {0, 3, 2'000, 6'059, 0},          {1, 301, 4, rich, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + ", " + std::to_string(c.amount) + " at " + std::to_string(c.price) +
                     " with " + std::to_string(c.bank));
        const auto keep = std::make_shared<WorldKeep>();
        Session s(keep);
        keep->purses["Aldric"].bank = c.bank;
        s.market();
        s.state.text_messages.clear();
        const auto& created = *s.send(create_offer(c.kind, SmallMarket::apple, c.amount, c.price)).trade->market;
        const auto own = std::ranges::count_if(keep->market.offers, [](const auto& o) { return o.owner == "Aldric"; });
        if (c.fee == 0) {
            EXPECT_EQ(own, 0);
            EXPECT_EQ(created.balance, c.bank);
            EXPECT_EQ(s.state.text_messages.size(), 1u);
            continue;
        }
        app::market::MarketUi form;
        form.price_text = std::to_string(c.price);
        form.amount_text = std::to_string(c.amount);
        EXPECT_EQ(app::market::market_fee(form), c.fee) << "the fee the form shows";
        const std::uint64_t held = c.kind == 0 ? c.amount * c.price : 0;
        EXPECT_EQ(created.balance, c.bank - c.fee - held);
        EXPECT_EQ(apples_in(created), c.kind == 1 ? 300 - c.amount : 300);
        ASSERT_EQ(own, 1);

        // 0xF7, the offer's time and counter.
        const auto offer = *std::ranges::find(keep->market.offers, std::string("Aldric"), &kemu::testserver::MarketBook::Offer::owner);
        Bytes cancel{0xF7};
        put_u32(cancel, offer.time);
        put_u16(cancel, offer.counter);
        const auto& cancelled = *s.send(cancel).trade->market;
        EXPECT_EQ(cancelled.balance, c.bank - c.fee);
        EXPECT_EQ(apples_in(cancelled), 300);
    }
}

}  // namespace
}  // namespace vandel::testing::small_world_purse
