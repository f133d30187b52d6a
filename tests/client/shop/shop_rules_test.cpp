// The merchant shop's rules: owned counts when goods and rows do not pair up, the most one trade may carry
// in each mode, which rows a mode lists, why a trade is refused, what it costs, and what "Sell All" sells.

#include <gtest/gtest.h>

#include "client/app/shop/shop_rules.hpp"

namespace vandel::app::shop {
namespace {

using kemu::game::ShopGoods;
using kemu::game::ShopItem;
using kemu::game::ShopState;

// Weight counts hundredths of an ounce, so 1800 is 18.00 oz. A buy price of 0 means the shop does
// not sell the ware, a sell price of 0 that it does not take it.
ShopItem ware(std::uint16_t id, std::uint8_t sub, std::string name, std::uint32_t weight, std::uint32_t buy,
              std::uint32_t sell) {
    return ShopItem{id, sub, std::move(name), weight, buy, sell};
}

// Goods entries carry an id and a count but no sub type, so the fluids sharing id 2874 cannot be
// told apart by them. The kind of the result says whether its count is exact or only a bound.
TEST(ShopOwned, GoodsThatDoNotPairWithTheRowsGiveAnUpperBound) {
    // Three rows of one id (three fluids) and two goods entries for it.
    ShopState shop{{ware(2874, 0, "vial", 180, 5, 0), ware(2874, 1, "vial of water", 180, 8, 0),
                    ware(2874, 2, "vial of blood", 180, 9, 0), ware(3031, 0, "gold", 10, 0, 1)}};
    const ShopGoods goods{{{2874, 4}, {2874, 9}, {3031, 7}}, 0};
    using K = OwnedCount::Kind;
    // Position among the rows of one id still narrows the bound: the first vial row gets 4
    // although an entry of 9 exists, while the second gets the larger of both entries, 9.
    EXPECT_EQ(shop_owned(shop, shop.items[0], goods), (OwnedCount{K::UpTo, 4}));
    EXPECT_EQ(shop_owned(shop, shop.items[1], goods), (OwnedCount{K::UpTo, 9}));
    EXPECT_EQ(shop_owned(shop, shop.items[3], goods), (OwnedCount{K::Exact, 7}));
    // Missing goods are kept apart from owning nothing: here no list has arrived, while for the
    // unlisted id 9999 below a list is there and gives an exact 0.
    EXPECT_EQ(shop_owned(shop, shop.items[3], std::nullopt), (OwnedCount{K::NoGoods, 0}));
    EXPECT_EQ(shop_owned(shop, ware(9999, 0, "x", 0, 1, 1), goods), (OwnedCount{K::Exact, 0}));
    // More goods entries than rows: any of them can be the row's.
    ShopState one{{ware(2874, 1, "vial of water", 180, 8, 0)}};
    EXPECT_EQ(shop_owned(one, one.items[0], goods), (OwnedCount{K::UpTo, 9}));
}

// Amount and reason are checked from the same inputs: each case that expects 0 names a refusal,
// and the others expect none.
TEST(ShopMaxAmount, MoneyCapacityBackpacksAndOwnedCountsBoundOneTradeAndAZeroSaysWhy) {
    struct Case {
        const char* what;
        ShopItem item;
        ShopMode mode;
        std::optional<ShopGoods> goods;
        // When false, capacity does not bound the trade, which is why such cases can pass 0 and
        // still expect up to 100.
        bool capacity_known;
        std::uint64_t capacity;
        bool with_backpack, stackable;
        std::uint8_t expected;
        std::optional<std::string_view> refusal = std::nullopt;
    };
    const std::string_view capacity = "You do not have enough capacity.", money = "You do not have enough money.";
    // 2000 less a backpack of 1800 leaves 200, enough for two pieces of 100. With weightless
    // pieces that 200 cannot hold a second backpack, so the 20 places of the first decide. Money
    // 100 at 45 plus 10 per piece allows one, since two would need 110; without a backpack 100 /
    // 45 gives two. With 15 gold the piece at 10 is affordable, but not together with its
    // backpack, hence the money refusal.
    const std::vector<Case> cases{
        {"stackable with backpack in 20 oz", ware(1, 0, "a", 100, 1, 0), ShopMode::Buy, ShopGoods{{}, 1000000}, true,
         2000, true, true, 2},
        {"not stackable with backpack in 20 oz", ware(1, 0, "a", 100, 1, 0), ShopMode::Buy, ShopGoods{{}, 1000000},
         true, 2000, true, false, 2},
        {"weightless, a second backpack would not fit", ware(1, 0, "a", 0, 1, 0), ShopMode::Buy,
         ShopGoods{{}, 1000000}, true, 2000, true, false, 20},
        {"not even one fits with its backpack, no goods yet", ware(1, 0, "a", 300, 1, 0), ShopMode::Buy, std::nullopt,
         true, 2000, true, true, 0, capacity},
        {"money 100 at 45 with a backpack of 10", ware(1, 0, "a", 0, 45, 0), ShopMode::Buy, ShopGoods{{}, 100}, false,
         0, true, false, 1},
        {"money 100 at 45 without backpack", ware(1, 0, "a", 0, 45, 0), ShopMode::Buy, ShopGoods{{}, 100}, false, 0,
         false, false, 2},
        {"too poor", ware(1, 0, "a", 100, 10, 0), ShopMode::Buy, ShopGoods{{}, 9}, true, 1000, false, false, 0, money},
        {"too poor for the backpack as well", ware(1, 0, "a", 100, 10, 0), ShopMode::Buy, ShopGoods{{}, 15}, true, 5000,
         true, false, 0, money},
        {"rich but overloaded", ware(1, 0, "a", 300, 10, 0), ShopMode::Buy, ShopGoods{{}, 100}, true, 200, false, false,
         0, capacity},
        {"capacity without backpack", ware(1, 0, "a", 250, 1, 0), ShopMode::Buy, std::nullopt, true, 1000, false,
         false, 4},
        {"nothing known: 100", ware(1, 0, "a", 250, 1, 0), ShopMode::Buy, std::nullopt, false, 0, false, false, 100},
        {"not for sale", ware(1, 0, "a", 0, 0, 5), ShopMode::Buy, std::nullopt, false, 0, false, false, 0,
         "This is not for sale."},
        {"selling without goods: 100", ware(1, 0, "a", 0, 0, 5), ShopMode::Sell, std::nullopt, false, 0, false, false,
         100},
        {"selling what is owned", ware(1, 0, "a", 0, 0, 5), ShopMode::Sell, ShopGoods{{{1, 7}}, 0}, false, 0, false,
         false, 7},
        {"selling what is not owned", ware(1, 0, "a", 0, 0, 5), ShopMode::Sell, ShopGoods{{{2, 7}}, 0}, false, 0, false,
         false, 0, "You do not have this object."},
        {"not bought", ware(1, 0, "a", 0, 5, 0), ShopMode::Sell, ShopGoods{{{1, 7}}, 0}, false, 0, false, false, 0,
         "The shop does not want this item."},
    };
    for (const auto& c : cases) {
        // The shop sells backpacks at 10, which the money bound charges per piece.
        const ShopState shop{{c.item, ware(backpack_item, 0, "backpack", 1800, 10, 0)}};
        EXPECT_EQ(shop_max_amount_with(shop, c.item, c.mode, c.goods, c.capacity_known, c.capacity, c.with_backpack,
                                       c.stackable),
                  c.expected)
            << c.what;
        EXPECT_EQ(shop_refusal_reason(shop, c.item, c.mode, c.goods, c.capacity_known, c.capacity, c.with_backpack,
                                      c.stackable),
                  c.refusal)
            << c.what;
    }
    // A shop with no row for the backpack item still needs a price for it, so a default stands in.
    EXPECT_EQ(backpack_price(ShopState{{ware(1, 0, "a", 0, 1, 0)}}), default_backpack_price);
}

TEST(ShopRows, SellModeListsWhatIsOwnedAndTheSearchIgnoresCaseAndSpaces) {
    // One ware of each sort: 1 is traded both ways, 2 is only bought by the shop, 3 is only sold
    // by it.
    const ShopState shop{{ware(1, 0, "Short Sword", 0, 30, 10), ware(2, 0, "Shield", 0, 0, 20),
                          ware(3, 0, "Long Sword", 0, 90, 0)}};
    const ShopGoods goods{{{2, 1}}, 0};
    const auto ids = [](const std::vector<const ShopItem*>& rows) {
        std::vector<std::uint16_t> out;
        for (const auto* r : rows) out.push_back(r->item_id);
        return out;
    };
    using Ids = std::vector<std::uint16_t>;
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Buy, goods, false, "")), (Ids{1, 3}));
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Sell, goods, false, "")), (Ids{2}));
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Sell, goods, true, "")), (Ids{1, 2}));
    // Without goods it is unknown what is owned, so even with the flag unset the list holds both
    // wares the shop buys.
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Sell, std::nullopt, false, "")), (Ids{1, 2}));
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Buy, goods, false, "  SWORD ")), (Ids{1, 3}));
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Buy, goods, false, "long")), (Ids{3}));
}

TEST(ShopTotal, BackpacksAreChargedOncePerStackOrPerTwentyPiecesAndTheirWeightIsLeftOut) {
    using kemu::ui::strings::Text;
    struct Case {
        std::uint8_t amount;
        bool stackable;
        ShopTotal expected;
        Text line;
    };
    const ShopItem vial = ware(2874, 7, "vial of mana", 180, 50, 10);
    // A backpack costs 20 here. Two vials need one: 2 x 50 + 20 = 120. Twenty-one single pieces
    // overflow its 20 places, so two backpacks add 40. A hundred stackable pieces form one stack
    // and need one backpack.
    const std::vector<Case> cases{
        {2, false, {2 * 50 + 20, 360}, Text::fmt(408, {{"n", "1"}, {"gold", "20"}})},
        {21, false, {21 * 50 + 40, 21 * 180}, Text::fmt(409, {{"n", "2"}, {"gold", "40"}})},
        {100, true, {100 * 50 + 20, 18000}, Text::fmt(408, {{"n", "1"}, {"gold", "20"}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shop_total_with(vial, ShopMode::Buy, c.amount, true, c.stackable, 20), c.expected) << int{c.amount};
        EXPECT_EQ(backpack_line(c.amount, c.stackable, 20), c.line) << int{c.amount};
    }
    EXPECT_EQ(shop_total_with(vial, ShopMode::Buy, 3, false, false, 20), (ShopTotal{150, 540}));
    EXPECT_EQ(shop_total_with(vial, ShopMode::Sell, 3, true, false, 20), (ShopTotal{30, 540})) << "no backpack when selling";
    EXPECT_EQ(backpack_line(40, false, 1500), Text::fmt(409, {{"n", "2"}, {"gold", "3,000"}}));
    const ShopItem heavy = ware(1, 0, "anvil", 0xFFFFFFFFu, 1, 0);
    // In 32 bits 2 x 0xFFFFFFFF would wrap to 0xFFFFFFFE, so the weight has to stop at the
    // greatest value instead.
    EXPECT_EQ(shop_total_with(heavy, ShopMode::Buy, 2, false, false, 20).weight, 0xFFFFFFFFu) << "the weight saturates";
}

TEST(ShopSellAll, OwnedStacksGoInPortionsOfAtMostOneHundred) {
    const ShopState shop{{ware(2136, 0, "small stone", 100, 0, 1), ware(2900, 0, "short sword", 3500, 30, 10),
                          ware(2874, 0, "empty vial", 180, 2, 1), ware(2874, 7, "vial of mana", 180, 50, 10),
                          ware(3470, 0, "rope", 1800, 50, 0)}};
    const ShopGoods goods{{{2136, 255}, {2874, 4}, {3470, 1}}, 500};
    // The single 2874 entry of 4 could belong to either vial row, so both rows plan the full 4.
    // The stones split as 255 = 100 + 100 + 55, and the portions follow the order of the rows.
    const std::vector<SellEntry> expected{SellEntry::of(2136, 0, 100), SellEntry::of(2136, 0, 100),
                                          SellEntry::of(2136, 0, 55), SellEntry::of(2874, 0, 4),
                                          SellEntry::of(2874, 7, 4)};
    EXPECT_EQ(shop_sell_all_plan(shop, goods), expected) << "the sword is not owned, the rope not bought";
    EXPECT_TRUE(shop_sell_all_plan(shop, std::nullopt).empty()) << "nothing is sold before the goods arrived";
    const SellEntry e = SellEntry::of(0xABCD, 0x12, 100);
    // The amount sits in the top byte, the sub type in the next and the id in the low 16 bits; 100
    // is 0x64.
    EXPECT_EQ(e.packed, 0x6412ABCDu);
    EXPECT_EQ(e.id(), 0xABCD);
    EXPECT_EQ(e.sub_type(), 0x12);
    EXPECT_EQ(e.amount(), 100);

    // The tooltip of the Sell All buttons: exact counts, upper bounds for the two vial rows, and the total.
    EXPECT_EQ(shop_sell_all_tooltip(shop, goods),
              "255 small stone (255 gold)\nup to 4 empty vial (up to 4 gold)\nup to 4 vial of mana (up to 40 gold)\n"
              "Total: up to 299 gold");
    // With exact counts only, the total loses its "up to"; above, 255 + 4 + 40 = 299 rests on two
    // upper bounds.
    const ShopGoods exact{{{2136, 255}}, 0};
    const ShopState stones{{ware(2136, 0, "small stone", 100, 0, 1000)}};
    EXPECT_EQ(shop_sell_all_tooltip(stones, exact), "255 small stone (255,000 gold)\nTotal: 255,000 gold");
    EXPECT_EQ(shop_sell_all_tooltip(shop, ShopGoods{{{3470, 1}}, 0}), std::nullopt) << "nothing the shop buys is owned";
    EXPECT_EQ(shop_sell_all_tooltip(shop, std::nullopt), std::nullopt);
}

TEST(ShopWeights, AreShownAsOuncesWithTwoDigits) {
    using kemu::ui::strings::Text;
    EXPECT_EQ(weight_text(5), "0.05");
    EXPECT_EQ(weight_text(1800), "18.00");
    // The greatest 32-bit weight must keep all its digits, and weights take no thousands
    // separators, unlike gold.
    EXPECT_EQ(weight_text(4294967295u), "42949672.95");
    EXPECT_EQ(oz_text(47000), Text::fmt(402, {{"n", "470.00"}}));
    EXPECT_EQ(oz_text(std::nullopt), Text::fmt(402, {{"n", "?"}}));
}

}  // namespace
}  // namespace vandel::app::shop
