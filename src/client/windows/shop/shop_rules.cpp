/*
 * Decides which rows a shop mode lists and how many pieces one trade may carry, from the shop's
 * rows and the optional goods with the player's money and item counts. It keeps no state: each
 * result comes from the arguments alone. A price of 0 hides a row in that mode and also makes its
 * maximum amount 0. The Sell list and the Sell maximum both rest on the same matching of goods
 * entries to shop rows.
 */
#include "client/windows/shop/shop_rules.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::windows::shop {

using kemu::game::ShopGoods;
using kemu::game::ShopItem;
using kemu::game::ShopState;

namespace {

std::uint32_t price_in(const ShopItem& item, ShopMode mode) {
    return mode == ShopMode::Buy ? item.buy_price : item.sell_price;
}

// Rounds up, so 21 pieces at 20 per backpack give (21 + 19) / 20 = 2; `b` must not be 0.
std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// The largest k in 1..100 whose weight with its backpacks fits the capacity; 0 when not even one does.
std::uint64_t most_that_fit(std::uint64_t capacity, std::uint64_t weight, bool one_backpack) {
    std::uint64_t best = 0;
    for (std::uint64_t k = 1; k <= 100; ++k) {
        const std::uint64_t backpacks = one_backpack ? 1 : ceil_div(k, 20);
        // The load never shrinks as k grows, so the first misfit ends the search. With capacity
        // 10000 and weight 400, 20 pieces take 8000 + 1800 = 9800, but 21 need a second backpack
        // and 12000, so the answer is 20.
        if (k * weight + backpacks * backpack_weight > capacity) break;
        best = k;
    }
    return best;
}

}  // namespace

bool shop_rows(const ShopItem& item, ShopMode mode) { return price_in(item, mode) != 0; }

OwnedCount shop_owned(const ShopState& shop, const ShopItem& item, const std::optional<ShopGoods>& goods) {
    if (!goods) return {};
    std::vector<std::uint8_t> counts;
    for (const auto& [id, count] : goods->items) {
        if (id == item.item_id) counts.push_back(count);
    }
    if (counts.empty()) return {OwnedCount::Kind::Exact, 0};
    std::vector<const ShopItem*> same;
    for (const auto& row : shop.items) {
        if (row.item_id == item.item_id) same.push_back(&row);
    }
    // j is the row's place among the rows sharing its id, which is what lines it up with `counts`.
    std::size_t j = 0;
    for (std::size_t i = 0; i < same.size(); ++i) {
        if (same[i]->sub_type == item.sub_type) {
            j = i;
            break;
        }
    }
    const std::size_t n = same.size(), m = counts.size();
    if (n == m) return {OwnedCount::Kind::Exact, counts[j]};
    // Ambiguous: the largest count among the entries that can stand for row j.
    std::size_t from = 0, to = m - 1;
    // With more rows than entries, n - m rows have no entry, so row j's entry lies between j - (n
    // - m) and j. For n = 3, m = 2, j = 2 that leaves only entry 1. With more entries than rows,
    // the whole list is searched.
    if (n > m) {
        from = j > n - m ? j - (n - m) : 0;
        to = std::min(j, m - 1);
    }
    std::uint8_t most = 0;
    for (std::size_t i = from; i <= to && i < m; ++i) most = std::max(most, counts[i]);
    return {OwnedCount::Kind::UpTo, most};
}

std::vector<const ShopItem*> shop_filtered_rows(const ShopState& shop, ShopMode mode, const std::optional<ShopGoods>& goods,
                                                bool show_all, std::string_view search) {
    const std::string query = kemu::ui::widgets::panel::lower_case(kemu::base::trim_unicode(search));
    // The pointers lead into `shop.items`, so they hold only while that list stays alive and
    // unchanged.
    std::vector<const ShopItem*> rows;
    for (const auto& item : shop.items) {
        if (!shop_rows(item, mode)) continue;
        if (mode == ShopMode::Sell && !show_all && goods && shop_owned(shop, item, goods).n == 0) continue;
        if (!query.empty() && kemu::ui::widgets::panel::lower_case(item.name).find(query) == std::string::npos) continue;
        rows.push_back(&item);
    }
    return rows;
}

std::uint32_t backpack_price(const ShopState& shop) {
    for (const auto& item : shop.items) {
        if (item.item_id == backpack_item && item.buy_price != 0) return item.buy_price;
    }
    return default_backpack_price;
}

std::uint8_t shop_max_amount_with(const ShopState& shop, const ShopItem& item, ShopMode mode,
                                  const std::optional<ShopGoods>& goods, bool capacity_known, std::uint64_t capacity,
                                  bool with_backpack, bool stackable) {
    if (mode == ShopMode::Sell) {
        if (item.sell_price == 0) return 0;
        const auto owned = shop_owned(shop, item, goods);
        return owned.kind == OwnedCount::Kind::NoGoods ? 100 : std::min<std::uint8_t>(owned.n, 100);
    }
    if (item.buy_price == 0) return 0;
    const std::uint64_t bp = with_backpack ? backpack_price(shop) : 0;
    // The zero price has already returned, so the divisor is at least 1, and the 64-bit sum cannot
    // wrap. Money 1000 with price 30 and a backpack at 20 gives 1000 / 50 = 20.
    const std::uint64_t by_money = goods ? goods->money / (std::uint64_t{item.buy_price} + bp) : 100;
    std::uint64_t by_capacity = 100;
    if (capacity_known) {
        if (with_backpack) {
            by_capacity = most_that_fit(capacity, item.weight, stackable);
        } else {
            // A weightless item would divide by zero, so it gets the full 100.
            by_capacity = item.weight == 0 ? 100 : capacity / item.weight;
        }
    }
    return static_cast<std::uint8_t>(std::min<std::uint64_t>({by_money, by_capacity, 100}));
}

std::uint8_t clamped_amount(std::uint8_t amount, std::uint8_t max_amount) {
    // The result is at least 1 even when `max_amount` is 0, so it does not show that a trade is
    // possible.
    if (amount == 0) return 1;
    return std::min(amount, std::max<std::uint8_t>(1, max_amount));
}

}  // namespace vandel::windows::shop
