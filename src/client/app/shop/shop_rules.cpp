/*
 * Works out which shop rows can be traded, how many, for how much gold and weight, and why a trade
 * is refused, from the arguments alone and with no state kept between calls. Owned counts come
 * first: the row filter, the sell limit, the sell-all plan and its tooltip build on them. The
 * refusal reason is derived from the largest tradable amount, so the two agree as long as both get
 * the same arguments. Prices are widened to 64 bits before multiplying.
 */
#include "client/app/shop/shop_rules.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "base/unicode_space.hpp"
#include "ui/format.hpp"
#include "ui/string_names.hpp"
#include "ui/widgets/panel.hpp"

namespace vandel::app::shop {

using kemu::game::ShopGoods;
using kemu::game::ShopItem;
using kemu::game::ShopState;

namespace {

std::uint32_t price_in(const ShopItem& item, ShopMode mode) {
    return mode == ShopMode::Buy ? item.buy_price : item.sell_price;
}

// Rounds up, so a started group of 20 needs a whole backpack: 21 items give (21 + 19) / 20 = 2.
// The divisor must not be 0.
std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// The largest k in 1..100 whose weight with its backpacks fits the capacity; 0 when not even one does.
std::uint64_t most_that_fit(std::uint64_t capacity, std::uint64_t weight, bool one_backpack) {
    std::uint64_t best = 0;
    for (std::uint64_t k = 1; k <= 100; ++k) {
        const std::uint64_t backpacks = one_backpack ? 1 : ceil_div(k, 20);
        // The load never shrinks as k grows, so the first k that does not fit ends the search.
        if (k * weight + backpacks * backpack_weight > capacity) break;
        best = k;
    }
    return best;
}

}  // namespace

// A price of 0 means the shop does not trade the item in that direction.
bool shop_rows(const ShopItem& item, ShopMode mode) { return price_in(item, mode) != 0; }

// Goods carry only an id and a count, while shop rows may share an id and differ in sub-type.
// Counts are therefore matched to rows by their order, so both lists must be kept in the order
// they came in.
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
    // The position of this item among the rows with its id; it picks the matching count below.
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
    // With more rows than counts, some n - m rows have no entry, so row j can stand for entries j
    // - (n - m) to j. For 3 rows and 2 counts, row 2 can only be entry 1, while row 1 may be entry
    // 0 or 1. With fewer rows than counts, every entry is considered.
    if (n > m) {
        from = j > n - m ? j - (n - m) : 0;
        to = std::min(j, m - 1);
    }
    std::uint8_t most = 0;
    for (std::size_t i = from; i <= to && i < m; ++i) most = std::max(most, counts[i]);
    return {OwnedCount::Kind::UpTo, most};
}

// The result points into shop.items, in shop order, and is valid only until that list changes. A
// search of nothing but spaces is trimmed to empty and filters nothing.
std::vector<const ShopItem*> shop_filtered_rows(const ShopState& shop, ShopMode mode, const std::optional<ShopGoods>& goods,
                                                bool show_all, std::string_view search) {
    const std::string query = kemu::ui::widgets::panel::lower_case(kemu::base::trim_unicode(search));
    std::vector<const ShopItem*> rows;
    for (const auto& item : shop.items) {
        if (!shop_rows(item, mode)) continue;
        // While the goods are unknown nothing is hidden, since a count of 0 would then not mean
        // the player has none.
        if (mode == ShopMode::Sell && !show_all && goods && shop_owned(shop, item, goods).n == 0) continue;
        if (!query.empty() && kemu::ui::widgets::panel::lower_case(item.name).find(query) == std::string::npos) continue;
        rows.push_back(&item);
    }
    return rows;
}

// The shop's own offer sets the price; the default stands in when no row sells the backpack.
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
        // Without known goods the limit is 100, leaving the count unchecked here.
        return owned.kind == OwnedCount::Kind::NoGoods ? 100 : std::min<std::uint8_t>(owned.n, 100);
    }
    if (item.buy_price == 0) return 0;
    const std::uint64_t bp = with_backpack ? backpack_price(shop) : 0;
    // The divisor cannot be 0, as a zero buy price has returned already. One backpack is priced
    // with each item: 1000 gold at 30 plus 20 allows 20.
    const std::uint64_t by_money = goods ? goods->money / (std::uint64_t{item.buy_price} + bp) : 100;
    std::uint64_t by_capacity = 100;
    if (capacity_known) {
        if (with_backpack) {
            by_capacity = most_that_fit(capacity, item.weight, stackable);
        } else {
            // A weightless item would divide by zero, so it takes the full 100.
            by_capacity = item.weight == 0 ? 100 : capacity / item.weight;
        }
    }
    return static_cast<std::uint8_t>(std::min<std::uint64_t>({by_money, by_capacity, 100}));
}

// The result is at least 1, even when nothing can be traded; callers must check the maximum itself
// before trading.
std::uint8_t clamped_amount(std::uint8_t amount, std::uint8_t max_amount) {
    if (amount == 0) return 1;
    return std::min(amount, std::max<std::uint8_t>(1, max_amount));
}

std::optional<std::string_view> shop_refusal_reason(const ShopState& shop, const ShopItem& item, ShopMode mode,
                                                    const std::optional<ShopGoods>& goods, bool capacity_known,
                                                    std::uint64_t capacity, bool with_backpack, bool stackable) {
    if (shop_max_amount_with(shop, item, mode, goods, capacity_known, capacity, with_backpack, stackable) > 0) {
        return std::nullopt;
    }
    if (mode == ShopMode::Sell) {
        return item.sell_price == 0 ? "The shop does not want this item." : "You do not have this object.";
    }
    if (item.buy_price == 0) return "This is not for sale.";
    // With the goods unknown the money bound is 100, so only capacity can have brought the maximum
    // to 0.
    if (!goods) return "You do not have enough capacity.";
    const std::uint64_t one = std::uint64_t{item.buy_price} + (with_backpack ? backpack_price(shop) : 0);
    return goods->money < one ? "You do not have enough money." : "You do not have enough capacity.";
}

ShopTotal shop_total_with(const ShopItem& item, ShopMode mode, std::uint8_t amount, bool with_backpack, bool stackable,
                          std::uint32_t backpack_price) {
    ShopTotal total;
    total.gold = std::uint64_t{price_in(item, mode)} * amount;
    if (mode == ShopMode::Buy && with_backpack) {
        // Stackable items share one backpack whatever the amount; others need one for each started
        // 20, so 45 cost three.
        total.gold += std::uint64_t{backpack_price} * (stackable ? 1 : ceil_div(amount, 20));
    }
    const std::uint64_t weight = std::uint64_t{item.weight} * amount;
    // The product can exceed 32 bits, so it is capped instead of wrapping to a small weight.
    // Backpack weight is not included.
    total.weight = static_cast<std::uint32_t>(std::min<std::uint64_t>(weight, std::numeric_limits<std::uint32_t>::max()));
    return total;
}

kemu::ui::strings::Text backpack_line(std::uint8_t amount, bool stackable, std::uint32_t backpack_price) {
    // An amount of 0 counts as 1, so the line never speaks of zero backpacks.
    const std::uint64_t n = stackable ? 1 : ceil_div(std::max<std::uint8_t>(amount, 1), 20);
    const std::string gold = kemu::ui::format::amount(std::uint64_t{backpack_price} * n);
    return kemu::ui::strings::Text::fmt(n == 1 ? 408 : 409, {{"n", std::to_string(n)}, {"gold", gold}});
}

std::vector<SellEntry> shop_sell_all_plan(const ShopState& shop, const std::optional<ShopGoods>& goods) {
    std::vector<SellEntry> plan;
    if (!goods) return plan;
    for (const auto& item : shop.items) {
        if (!shop_rows(item, ShopMode::Sell)) continue;
        // Splits a count into portions of at most 100: 250 becomes 100, 100 and 50.
        for (unsigned left = shop_owned(shop, item, goods).n; left > 0;) {
            const auto portion = static_cast<std::uint8_t>(std::min(left, 100u));
            plan.push_back(SellEntry::of(item.item_id, item.sub_type, portion));
            left -= portion;
        }
    }
    return plan;
}

std::optional<std::string> shop_sell_all_tooltip(const ShopState& shop, const std::optional<ShopGoods>& goods) {
    if (!goods) return std::nullopt;
    using kemu::ui::format::amount;
    std::string text;
    std::uint64_t sum = 0;
    bool bounded = false;
    for (const auto& item : shop.items) {
        if (!shop_rows(item, ShopMode::Sell)) continue;
        const OwnedCount owned = shop_owned(shop, item, goods);
        if (owned.n == 0) continue;
        const std::uint64_t gold = std::uint64_t{item.sell_price} * owned.n;
        sum += gold;
        if (!text.empty()) text += '\n';
        if (owned.kind == OwnedCount::Kind::UpTo) {
            // One uncertain count makes the whole sum an upper bound, so the total line says "up
            // to" as well.
            bounded = true;
            text += fmt::format("up to {} {} (up to {} gold)", amount(owned.n), item.name, amount(gold));
        } else {
            text += fmt::format("{} {} ({} gold)", amount(owned.n), item.name, amount(gold));
        }
    }
    if (text.empty()) return std::nullopt;
    return text + fmt::format("\nTotal: {}{} gold", bounded ? "up to " : "", amount(sum));
}

// Pads the remainder to two digits: 1205 gives "12.05", not "12.5".
std::string weight_text(std::uint32_t hundredths) { return fmt::format("{}.{:02}", hundredths / 100, hundredths % 100); }

kemu::ui::strings::Text oz_text(std::optional<std::uint32_t> hundredths) {
    return kemu::ui::strings::Text::fmt(kemu::ui::strings::str::n_oz, {{"n", hundredths ? weight_text(*hundredths) : std::string("?")}});
}

}  // namespace vandel::app::shop
