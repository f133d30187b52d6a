// The merchant shop's rules: owned counts when goods and rows do not pair up, the most one trade may carry
// in each mode, and which rows a mode lists.

#include <gtest/gtest.h>

#include "client/windows/shop/shop_rules.hpp"

namespace vandel::windows::shop {
namespace {

using kemu::game::ShopGoods;
using kemu::game::ShopItem;
using kemu::game::ShopState;

// The arguments stand in the order of the ShopItem fields, with weight before the two prices. A
// buy price of 0 marks a row the shop does not sell, and a sell price of 0 one it does not take.
ShopItem ware(std::uint16_t id, std::uint8_t sub, std::string name, std::uint32_t weight, std::uint32_t buy,
              std::uint32_t sell) {
    return ShopItem{id, sub, std::move(name), weight, buy, sell};
}

// Both goods entries for 2874 carry only an id and a count, so which fluid they belong to is
// unknown and the result is marked UpTo. The position among the rows of that id still matters: the
// first row is bounded by 4, the second by 9.
TEST(ShopOwned, GoodsThatDoNotPairWithTheRowsGiveAnUpperBound) {
    // Three rows of one id (three fluids) and two goods entries for it.
    ShopState shop{{ware(2874, 0, "vial", 180, 5, 0), ware(2874, 1, "vial of water", 180, 8, 0),
                    ware(2874, 2, "vial of blood", 180, 9, 0), ware(3031, 0, "gold", 10, 0, 1)}};
    // The number after the entries is the money the player has; the owned counts do not depend on
    // it.
    const ShopGoods goods{{{2874, 4}, {2874, 9}, {3031, 7}}, 0};
    using K = OwnedCount::Kind;
    EXPECT_EQ(shop_owned(shop, shop.items[0], goods), (OwnedCount{K::UpTo, 4}));
    EXPECT_EQ(shop_owned(shop, shop.items[1], goods), (OwnedCount{K::UpTo, 9}));
    // Id 3031 has one row and one entry, so they pair up and the count is exact.
    EXPECT_EQ(shop_owned(shop, shop.items[3], goods), (OwnedCount{K::Exact, 7}));
    // Missing goods are told apart from owning nothing: nullopt gives NoGoods, while an id absent
    // from known goods gives Exact 0.
    EXPECT_EQ(shop_owned(shop, shop.items[3], std::nullopt), (OwnedCount{K::NoGoods, 0}));
    EXPECT_EQ(shop_owned(shop, ware(9999, 0, "x", 0, 1, 1), goods), (OwnedCount{K::Exact, 0}));
    // More goods entries than rows: any of them can be the row's.
    ShopState one{{ware(2874, 1, "vial of water", 180, 8, 0)}};
    // With a single row there is no position to go by, so the bound is the larger of 4 and 9.
    EXPECT_EQ(shop_owned(one, one.items[0], goods), (OwnedCount{K::UpTo, 9}));
}

TEST(ShopMaxAmount, MoneyCapacityBackpacksAndOwnedCountsBoundOneTrade) {
    struct Case {
        const char* what;
        ShopItem item;
        ShopMode mode;
        std::optional<ShopGoods> goods;
        // While this is false the capacity value is ignored: the cases that pass false with 0
        // still expect amounts of 1, 2, 7 or 100.
        bool capacity_known;
        std::uint64_t capacity;
        bool with_backpack, stackable;
        std::uint8_t expected;
    };
    // Weights are in hundredths of an ounce. With a backpack of 1800 in 2000, 200 remain, which is
    // 2 pieces of 100. A weightless item stops at 20, one backpack's worth, because two backpacks
    // would weigh 3600. At 300 a piece even one needs 2100, so the result is 0. Without a backpack
    // 1000 / 250 gives 4. When no bound is known the amount is 100.
    const std::vector<Case> cases{
        {"stackable with backpack in 20 oz", ware(1, 0, "a", 100, 1, 0), ShopMode::Buy, ShopGoods{{}, 1000000}, true,
         2000, true, true, 2},
        {"not stackable with backpack in 20 oz", ware(1, 0, "a", 100, 1, 0), ShopMode::Buy, ShopGoods{{}, 1000000},
         true, 2000, true, false, 2},
        {"weightless, a second backpack would not fit", ware(1, 0, "a", 0, 1, 0), ShopMode::Buy,
         ShopGoods{{}, 1000000}, true, 2000, true, false, 20},
        {"not even one fits with its backpack", ware(1, 0, "a", 300, 1, 0), ShopMode::Buy, std::nullopt, true, 2000,
         true, true, 0},
        {"money 100 at 45 with a backpack of 10", ware(1, 0, "a", 0, 45, 0), ShopMode::Buy, ShopGoods{{}, 100}, false,
         0, true, false, 1},
        {"money 100 at 45 without backpack", ware(1, 0, "a", 0, 45, 0), ShopMode::Buy, ShopGoods{{}, 100}, false, 0,
         false, false, 2},
        {"capacity without backpack", ware(1, 0, "a", 250, 1, 0), ShopMode::Buy, std::nullopt, true, 1000, false,
         false, 4},
        {"nothing known: 100", ware(1, 0, "a", 250, 1, 0), ShopMode::Buy, std::nullopt, false, 0, false, false, 100},
        {"not for sale", ware(1, 0, "a", 0, 0, 5), ShopMode::Buy, std::nullopt, false, 0, false, false, 0},
        {"selling without goods: 100", ware(1, 0, "a", 0, 0, 5), ShopMode::Sell, std::nullopt, false, 0, false, false,
         100},
        {"selling what is owned", ware(1, 0, "a", 0, 0, 5), ShopMode::Sell, ShopGoods{{{1, 7}}, 0}, false, 0, false,
         false, 7},
        {"not bought", ware(1, 0, "a", 0, 5, 0), ShopMode::Sell, ShopGoods{{{1, 7}}, 0}, false, 0, false, false, 0},
    };
    for (const auto& c : cases) {
        // The shop sells backpacks at 10, which the money bound charges per piece.
        const ShopState shop{{c.item, ware(backpack_item, 0, "backpack", 1800, 10, 0)}};
        // For the case with 100 money, one piece costs 45 + 10 = 55, so only one is affordable;
        // without the backpack 100 / 45 gives 2.
        EXPECT_EQ(shop_max_amount_with(shop, c.item, c.mode, c.goods, c.capacity_known, c.capacity, c.with_backpack,
                                       c.stackable),
                  c.expected)
            << c.what;
    }
    // This shop has no backpack row to take a price from, so the default price is used.
    EXPECT_EQ(backpack_price(ShopState{{ware(1, 0, "a", 0, 1, 0)}}), default_backpack_price);
}

TEST(ShopRows, SellModeListsWhatIsOwnedAndTheSearchIgnoresCaseAndSpaces) {
    // The three rows cover the price combinations: the first is both sold and bought, the second
    // only bought, the third only sold.
    const ShopState shop{{ware(1, 0, "Short Sword", 0, 30, 10), ware(2, 0, "Shield", 0, 0, 20),
                          ware(3, 0, "Long Sword", 0, 90, 0)}};
    const ShopGoods goods{{{2, 1}}, 0};
    // The rows come back as pointers, so the ids are compared instead; this checks their order
    // too.
    const auto ids = [](const std::vector<const ShopItem*>& rows) {
        std::vector<std::uint16_t> out;
        for (const auto* r : rows) out.push_back(r->item_id);
        return out;
    };
    using Ids = std::vector<std::uint16_t>;
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Buy, goods, false, "")), (Ids{1, 3}));
    // Row 1 can be sold as well, but the goods hold only id 2, so it is left out.
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Sell, goods, false, "")), (Ids{2}));
    // The flag lifts the owned filter but not the price filter: row 3 has a sell price of 0 and
    // stays out. Unknown goods, in the next check, have the same effect.
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Sell, goods, true, "")), (Ids{1, 2}));
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Sell, std::nullopt, false, "")), (Ids{1, 2}));
    // The search matches a part of the name after the outer spaces are dropped, so it finds both
    // swords.
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Buy, goods, false, "  SWORD ")), (Ids{1, 3}));
    EXPECT_EQ(ids(shop_filtered_rows(shop, ShopMode::Buy, goods, false, "long")), (Ids{3}));
}

}  // namespace
}  // namespace vandel::windows::shop
