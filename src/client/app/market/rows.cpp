// The rows the market window shows (the two offer books sorted by the player's choice, the own offers and the
// history) and the memo key that decides when the window is built again.

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "client/app/market/market_model.hpp"
#include "game/catalog.hpp"
#include "ui/case_mapping.hpp"

namespace vandel::app::market {

namespace {

using kemu::game::MarketOffer;
using kemu::ui::strings::Str;
using kemu::ui::strings::Text;

constexpr Str select_an_item = 395, no_details = 396, statistics_counts = 397;

// The name a book sorts by: lower-cased, an anonymous offer as "anonymous".
std::string sort_name_of(const MarketOffer& offer) {
    return offer.player.empty() ? std::string("anonymous") : kemu::ui::case_mapping::lower(offer.player);
}

// Totals too large for 64 bits all become the same maximum, so such offers compare level and fall
// to the tie-break on time and counter.
std::uint64_t offer_row_total(const MarketOffer& offer) {
    const std::uint64_t amount = offer.amount;
    if (amount != 0 && offer.price > UINT64_MAX / amount) return UINT64_MAX;
    return amount * offer.price;
}

// -1, 0 or 1 as a is before, level with or after b.
template <class T>
int three_way(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Time and counter together identify an offer; the selection is stored as this pair, not as a
// position, so it survives sorting.
bool same_offer(const MarketOffer& offer, const std::pair<std::uint32_t, std::uint16_t>& id) {
    return offer.time == id.first && offer.counter == id.second;
}

bool holds(const std::vector<MarketOffer>& offers, const std::pair<std::uint32_t, std::uint16_t>& id) {
    return std::ranges::any_of(offers, [&](const MarketOffer& o) { return same_offer(o, id); });
}

}  // namespace

// Sorts positions instead of offers, leaving the input untouched. For prices 5, 7, 7 at times 30,
// 20, 10, descending by piece price gives 2, 1, 0: the two level offers come first, the earlier
// time ahead.
std::vector<std::size_t> sorted_offer_indices(const std::vector<MarketOffer>& offers, bool descending,
                                              std::uint8_t column) {
    std::vector<std::string> names;
    // Must stay in step with the switch below: each column that reaches its default case reads
    // names, which is filled only when this is true. Lower-casing once per offer here saves doing
    // it at each comparison.
    const bool by_name = column != sort_amount && column != sort_total && column != sort_piece;
    if (by_name) {
        names.reserve(offers.size());
        for (const auto& offer : offers) names.push_back(sort_name_of(offer));
    }
    const auto by_column = [&](std::size_t a, std::size_t b) {
        const MarketOffer& x = offers[a];
        const MarketOffer& y = offers[b];
        switch (column) {
            case sort_amount: return three_way(x.amount, y.amount);
            case sort_total: return three_way(offer_row_total(x), offer_row_total(y));
            case sort_piece: return three_way(x.price, y.price);
            default: return three_way(names[a], names[b]);
        }
    };
    std::vector<std::size_t> order(offers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        int c = by_column(a, b);
        // Flips the comparison rather than the finished order, so that the tie-break below is not
        // reversed with it.
        if (descending) c = -c;
        if (c != 0) return c < 0;
        // Level offers keep the time, then the counter, ascending whatever the direction.
        const MarketOffer& x = offers[a];
        const MarketOffer& y = offers[b];
        return std::pair{x.time, x.counter} < std::pair{y.time, y.counter};
    });
    return order;
}

std::vector<OfferRow> book_rows(const std::vector<MarketOffer>& offers, bool descending, std::uint8_t column,
                                std::uint32_t now) {
    std::vector<OfferRow> rows;
    rows.reserve(offers.size());
    for (const std::size_t i : sorted_offer_indices(offers, descending, column)) {
        const MarketOffer& offer = offers[i];
        OfferNumbers numbers = market_offer_numbers(offer.amount, offer.price);
        OfferRow row;
        // The word "anonymous" serves sorting only; here the name of such an offer is left as
        // OfferRow constructs it.
        if (!offer.player.empty()) row.name = offer.player;
        row.amount = std::move(numbers.amount);
        row.total = std::move(numbers.total);
        row.piece = std::move(numbers.piece);
        row.end = auction_end_label(offer.time, now);
        row.time = offer.time;
        row.counter = offer.counter;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Keeps the order of the offers given. The kind tags each row with its side, 0 for buy and 1 for
// sell as market_key passes it, and an item the catalog does not know is named by its number, such
// as "#2900".
std::vector<OwnRow> own_rows(const std::vector<MarketOffer>& offers, std::uint8_t kind) {
    std::vector<OwnRow> rows;
    rows.reserve(offers.size());
    for (const MarketOffer& offer : offers) {
        OfferNumbers numbers = market_offer_numbers(offer.amount, offer.price);
        const auto name = kemu::game::catalog::name(offer.item_id);
        rows.push_back(OwnRow{name ? std::string(*name) : fmt::format("#{}", offer.item_id), std::move(numbers.amount),
                              std::move(numbers.total), std::move(numbers.piece), offer.time, offer.counter,
                              offer.item_id, kind, offer.state});
    }
    return rows;
}

// Gives 1 for a selected sell offer, 0 for a buy offer and 2 for none. A selection whose offer has
// left both books also gives 2, so a stale id needs no clearing before this call.
std::uint8_t selection_side(const MarketUi& ui, const kemu::game::MarketState& market) {
    if (!ui.selected) return 2;
    if (holds(market.sell_offers, *ui.selected)) return 1;
    if (holds(market.buy_offers, *ui.selected)) return 0;
    return 2;
}

bool own_offer_selected(const MarketUi& ui, const kemu::game::MarketState& market) {
    return ui.selected && (holds(market.own_buy_offers, *ui.selected) || holds(market.own_sell_offers, *ui.selected));
}

// Tab 0 shows the prompt even when details are present, as does a missing detail on the other
// tabs. Tab 1 joins the descriptions, and any other tab shows how many statistics entries each
// side has.
Text pane_text(std::uint8_t detail_tab, const std::optional<kemu::game::MarketDetail>& detail) {
    if (detail_tab == 0 || !detail) return Text(select_an_item);
    if (detail_tab == 1) {
        if (detail->descriptions.empty()) return Text(no_details);
        std::string joined;
        for (const auto& [index, text] : detail->descriptions) {
            // Two spaces go between texts, none before the first.
            if (!joined.empty()) joined += "  ";
            joined += text;
        }
        return Text::literal(std::move(joined));
    }
    return Text::fmt(statistics_counts, {{"buy", std::to_string(detail->buy_statistics.size())},
                                         {"sell", std::to_string(detail->sell_statistics.size())}});
}

// Holds finished rows rather than raw offers, so two keys differ when something shown differs. The
// time now enters only through the end labels of the books: a label going from "5m" to "4m"
// changes the key, while a second passing within the same minute does not.
MarketKey market_key(const MarketUi& ui, const kemu::game::MarketState& market, std::uint32_t now) {
    MarketKey key;
    key.selection_side = selection_side(ui, market);
    key.pane_text = pane_text(ui.detail_tab, market.detail);
    key.history = own_rows(market.history_buy, 0);
    // Sell entries follow all the buy entries; the two sides are not interleaved by time.
    std::ranges::move(own_rows(market.history_sell, 1), std::back_inserter(key.history));
    key.own_buy = own_rows(market.own_buy_offers, 0);
    key.own_sell = own_rows(market.own_sell_offers, 1);
    // The books are sorted and formatted for view 0 alone; on other views their rows stay empty,
    // so neither the clock nor a new price in a book changes the key there.
    if (ui.view == 0) {
        key.sell_rows = book_rows(market.sell_offers, ui.sell_sort.descending, ui.sell_sort.column, now);
        key.buy_rows = book_rows(market.buy_offers, ui.buy_sort.descending, ui.buy_sort.column, now);
    }
    key.item = market.browsed_item;
    key.sort = {static_cast<std::uint8_t>(ui.sell_sort.descending), ui.sell_sort.column,
                static_cast<std::uint8_t>(ui.buy_sort.descending), ui.buy_sort.column};
    key.view = ui.view;
    key.detail_tab = ui.detail_tab;
    return key;
}

// Shares ten rows between the two own-offer tables, at least one each, so an empty table still
// takes a row. Sell is sized first but leaves buy up to five; buy then takes what sell did not
// use. With 8 buy and 20 sell offers the split is 5 and 5; with 8 and 3 it is 7 and 3; with 0 and
// 20 it is 1 and 9.
OwnTableRows own_table_rows(std::size_t buy_offers, std::size_t sell_offers) {
    const std::size_t sell_room = buy_offers > 0 ? 10 - std::min<std::size_t>(buy_offers, 5) : 9;
    const std::size_t sell = std::max<std::size_t>(1, std::min(sell_offers, sell_room));
    const std::size_t buy = std::max<std::size_t>(1, std::min(buy_offers, 10 - sell));
    return {buy, sell};
}

// An empty history still takes one row, and a long one stops at 12.
std::size_t history_table_rows(std::size_t entries) { return entries == 0 ? 1 : std::min<std::size_t>(entries, 12); }

}  // namespace vandel::app::market
