// The market's rules: what a new offer is refused for, the form's total and fee, how a number field reads,
// the time left of an offer, the order of the offer books, the rows of own offers, the item browser's filter
// and view, and the window key's selection side, pane text and table splits.

#include <gtest/gtest.h>

#include <limits>

#include "client/app/market/market_model.hpp"
#include "game/catalog.hpp"

namespace vandel::app::market {
namespace {

using kemu::game::MarketOffer;
using kemu::game::MarketState;

MarketOffer book_offer(std::string player, std::uint64_t price, std::uint16_t amount, std::uint32_t time,
                       std::uint16_t counter = 0) {
    MarketOffer o;
    o.player = std::move(player);
    o.price = price;
    o.amount = amount;
    o.time = time;
    o.counter = counter;
    return o;
}

TEST(MarketOfferRules, ValidateOfferRefusesInItsOrderAtTheLimits) {
    struct Case {
        std::uint16_t amount;
        std::uint64_t price;
        bool stackable;
        std::uint8_t active;
        std::optional<std::string> refusal;
    };
    const std::vector<Case> cases{
        {5, 10, false, 100, "You already have 100 active offers."},
        {5, 10, false, 255, "You already have 100 active offers."},  // the limit is named, not the count
        {0, 0, false, 100, "You already have 100 active offers."},  // checked first
        {5, 10, false, 99, std::nullopt},
        {0, 10, true, 0, "Enter an amount."},
        {0, 0, true, 0, "Enter an amount."},  // before the price
        {64000, 10, true, 0, std::nullopt},
        {64001, 10, true, 0, "Amount may not exceed 64,000."},
        {2000, 10, false, 0, std::nullopt},
        {2001, 10, false, 0, "Amount may not exceed 2,000."},
        {2001, 0, false, 0, "Amount may not exceed 2,000."},  // before the price
        {1, 0, false, 0, "Enter a piece price."},
        {1, 999'999'999, false, 0, std::nullopt},
        {1, 1'000'000'000, false, 0, "Piece price may not exceed 999,999,999."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validate_offer(c.amount, c.price, c.stackable, c.active), c.refusal)
            << c.amount << " x " << c.price << " stackable=" << c.stackable << " active=" << int(c.active);
    }
}

TEST(MarketOfferRules, NumberFieldsReadTrimmedDigitsWithOnePlusThatFit) {
    struct Case {
        std::string_view text;
        std::optional<std::uint16_t> as_amount;
        std::optional<std::uint64_t> as_price;
    };
    const std::vector<Case> cases{
        {" +12 ", 12, 12},     {"12", 12, 12},         {"0", 0, 0},
        {"1 2", {}, {}},       {"-3", {}, {}},         {"+", {}, {}},
        {"-", {}, {}},         {"", {}, {}},           {"++1", {}, {}},
        {"5x", {}, {}},        {"65535", 65535, 65535}, {"70000", {}, 70000},
        {"18446744073709551615", {}, std::numeric_limits<std::uint64_t>::max()},
        {"18446744073709551616", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_field<std::uint16_t>(c.text), c.as_amount) << "'" << c.text << "'";
        EXPECT_EQ(read_field<std::uint64_t>(c.text), c.as_price) << "'" << c.text << "'";
    }
}

TEST(MarketOfferRules, TotalSaturatesAndTheFeeStaysBetween20And100000) {
    struct Case {
        std::string price, amount;
        std::uint64_t total, fee;
    };
    const std::vector<Case> cases{
        {"", "", 0, 20},
        {"1500", "1", 1500, 20},
        {"2100", "1", 2100, 21},
        {"10000000", "1", 10'000'000, 100'000},
        {"10000001", "1", 10'000'001, 100'000},
        {"500000", "10", 5'000'000, 50'000},
        {"abc", "10", 0, 20},
        // Both are read as u64 for the total: an amount past a u16 still counts here.
        {"3", "70000", 210'000, 2'100},
        {"18446744073709551615", "2", std::numeric_limits<std::uint64_t>::max(), 100'000},
    };
    for (const Case& c : cases) {
        MarketUi ui;
        ui.price_text = c.price;
        ui.amount_text = c.amount;
        EXPECT_EQ(offer_total(ui), c.total) << c.price << " x " << c.amount;
        EXPECT_EQ(market_fee(ui), c.fee) << c.price << " x " << c.amount;
    }
}

TEST(MarketRows, TimeLeftReadsFromTheWallClock) {
    struct Case {
        std::uint32_t end, now;
        std::string label;
    };
    const std::uint32_t now = 1'700'000'000;
    const std::vector<Case> cases{
        {now + 90'061, now, "1d 1h"}, {now + 86'400, now, "1d 0h"}, {now + 86'399, now, "23h 59m"},
        {now + 3'660, now, "1h 1m"},  {now + 3'599, now, "59m"},    {now + 59, now, "0m"},
        {now, now, "expired"},        {now - 5, now, "expired"},    {5, 0, "0m"},
    };
    for (const Case& c : cases) EXPECT_EQ(auction_end_label(c.end, c.now), c.label) << c.end << " at " << c.now;

    using namespace std::chrono;
    EXPECT_EQ(unix_now(kemu::base::SystemTime{seconds{1'700'000'123} + milliseconds{999}}), 1'700'000'123u);
    EXPECT_EQ(unix_now(kemu::base::SystemTime{seconds{-10}}), 0u) << "a clock before 1970 reads 0";
    EXPECT_EQ(unix_now(kemu::base::SystemTime{seconds{(1LL << 32) + 7}}), 7u) << "truncated to 32 bits";

    // The rows of a book carry the time left at the clock given.
    const auto rows = book_rows({book_offer("a", 1, 1, now + 3'660)}, false, sort_piece, now);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].end, "1h 1m");
}

TEST(MarketRows, BooksSortByTheColumnThenTimeAndCounterInEitherDirection) {
    const std::vector<MarketOffer> offers{
        book_offer("bob", 30, 2, 500, 1),   // 0: total 60
        book_offer("Alice", 10, 9, 400, 2), // 1: total 90
        book_offer("", 20, 1, 300, 0),      // 2: anonymous, total 20
        book_offer("Ünal", 10, 5, 100, 9),  // 3: total 50
        book_offer("carl", 10, 5, 100, 4),  // 4: same piece price and time as 3, lower counter
    };
    struct Case {
        std::uint8_t column;
        bool descending;
        std::vector<std::size_t> order;
    };
    const std::vector<Case> cases{
        {sort_name, false, {1, 2, 0, 4, 3}},  // alice, anonymous, bob, carl, ünal
        {sort_name, true, {3, 4, 0, 2, 1}},
        {sort_amount, false, {2, 0, 4, 3, 1}},
        {sort_total, true, {1, 0, 4, 3, 2}},
        {sort_piece, false, {4, 3, 1, 2, 0}},  // level pieces: time, then counter, ascending
        {sort_piece, true, {0, 2, 4, 3, 1}},   // and still ascending when descending
        {9, false, {1, 2, 0, 4, 3}},           // an unknown column sorts by name
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sorted_offer_indices(offers, c.descending, c.column), c.order)
            << "column " << int(c.column) << (c.descending ? " descending" : " ascending");
    }

    // The rows follow that order with their texts; only a named offer has a name.
    const auto rows = book_rows(offers, false, sort_name, 0);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "Alice");
    EXPECT_EQ(rows[1].name, std::nullopt);
    EXPECT_EQ(rows[0].amount, "9");
    EXPECT_EQ(rows[0].total, "90");
    EXPECT_EQ((std::pair{rows[4].time, rows[4].counter}), (std::pair{100u, std::uint16_t{9}}));
    const auto big = market_offer_numbers(64'000, 999'999'999);
    EXPECT_EQ(big.total, "63,999,999,936,000");
    EXPECT_EQ(market_offer_numbers(2, std::numeric_limits<std::uint64_t>::max()).total, "18,446,744,073,709,551,615");
}

TEST(MarketRows, OwnRowsAreNamedFromTheCatalogue) {
    MarketOffer known = book_offer("", 25, 4, 10, 1);
    known.item_id = 2150;  // apple
    known.state = 3;
    MarketOffer unknown = book_offer("", 1, 1, 11, 2);
    unknown.item_id = 512;
    const auto rows = own_rows({known, unknown}, 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item_name, "apple");
    EXPECT_EQ(rows[0].total, "100");
    EXPECT_EQ(rows[0].kind, 1);
    EXPECT_EQ(rows[0].state, 3);
    EXPECT_EQ(rows[1].item_name, "#512");
}

TEST(MarketBrowser, FiltersByCategoryHandsSearchAndDepot) {
    namespace catalog = kemu::game::catalog;
    const auto ids = [](const MarketUi& ui, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& depot = {}) {
        std::vector<std::uint16_t> out;
        for (const auto& [id, count] : market_browse_items(ui, depot)) out.push_back(id);
        return out;
    };
    MarketUi ui;
    // Every listed catalogue item, none hidden, in the catalogue's order.
    const auto all = ids(ui);
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::ranges::is_sorted(all));
    EXPECT_TRUE(std::ranges::all_of(all, catalog::is_market_browsable));
    EXPECT_LT(all.size(), catalog::MARKET_CATALOG.size());

    // Clubs (18) that take both hands.
    ui.category = 18;
    ui.hands = 2;
    const auto two_handed_clubs = ids(ui);
    ASSERT_FALSE(two_handed_clubs.empty());
    for (const auto id : two_handed_clubs) {
        EXPECT_EQ(catalog::category(id), 18);
        EXPECT_TRUE(catalog::two_handed(id)) << id;
    }
    ui.hands = 1;
    for (const auto id : ids(ui)) EXPECT_FALSE(catalog::two_handed(id)) << id;
    // Outside the weapons the hands filter does nothing.
    ui.category = 0;
    ui.hands = 2;
    EXPECT_EQ(ids(ui), all);

    // The search ignores case both ways.
    ui = {};
    ui.search_text = "SWO";
    const auto swords = ids(ui);
    ASSERT_FALSE(swords.empty());
    for (const auto id : swords) EXPECT_NE(std::string(*catalog::name(id)).find("swo"), std::string::npos) << id;

    // The depot: counts capped at 255; an item the catalogue does not know is listed as category 9 and never
    // matches a search; a hidden one is not listed.
    ui = {};
    ui.depot_only = true;
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> depot{{2150, 300}, {60000, 2}, {100, 1}};
    EXPECT_EQ(market_browse_items(ui, depot),
              (std::vector<std::pair<std::uint16_t, std::uint8_t>>{{2150, 255}, {60000, 2}}));
    ui.category = 9;
    EXPECT_EQ(ids(ui, depot), std::vector<std::uint16_t>{60000});
    ui.category = 0;
    ui.search_text = "a";
    EXPECT_EQ(ids(ui, depot), std::vector<std::uint16_t>{2150});
}

TEST(MarketBrowser, TheViewShowsTheRowsInItsSliceAndStopsAtTheEnd) {
    MarketUi ui;
    for (std::uint16_t i = 0; i < 20; ++i) ui.browse_items.emplace_back(static_cast<std::uint16_t>(3000 + i), 1);
    EXPECT_EQ(browse_max_scroll(20), 20 * 34 - 328);
    EXPECT_EQ(browse_max_scroll(9), 0) << "nine rows (306 px) cannot scroll";

    ui.browse_scroll = 50;
    auto view = browse_view(ui);
    EXPECT_EQ(view.first, 1u);
    EXPECT_EQ(view.shift, 16);
    EXPECT_EQ(view.items.size(), 11u);  // rows 1 to 11 reach the bottom at 50 + 328
    EXPECT_EQ(view.items.front().first, 3001);
    EXPECT_TRUE(view.overflow);

    ui.browse_scroll = 10'000;  // past the end: held at the last row
    view = browse_view(ui);
    EXPECT_EQ(view.first, 10u);
    EXPECT_EQ(view.items.back().first, 3019);

    ui.browse_items.resize(3);
    ui.browse_scroll = 40;
    view = browse_view(ui);
    EXPECT_EQ(view.first, 0u);
    EXPECT_EQ(view.shift, 0);
    EXPECT_EQ(view.items.size(), 3u);
    EXPECT_FALSE(view.overflow);
}

TEST(MarketKeyRules, SelectionSidePaneTextAndTheOwnTableSplit) {
    MarketState market;
    market.sell_offers = {book_offer("s", 5, 1, 10, 1)};
    market.buy_offers = {book_offer("b", 5, 1, 20, 2)};
    market.own_sell_offers = {book_offer("", 5, 1, 30, 3)};
    MarketUi ui;
    EXPECT_EQ(selection_side(ui, market), 2);
    ui.selected = {10, 1};
    EXPECT_EQ(selection_side(ui, market), 1);
    EXPECT_FALSE(own_offer_selected(ui, market));
    ui.selected = {20, 2};
    EXPECT_EQ(selection_side(ui, market), 0);
    ui.selected = {10, 2};  // the time of one, the counter of another
    EXPECT_EQ(selection_side(ui, market), 2);
    ui.selected = {30, 3};
    EXPECT_EQ(selection_side(ui, market), 2);
    EXPECT_TRUE(own_offer_selected(ui, market));

    using kemu::ui::strings::Text;
    kemu::game::MarketDetail detail;
    EXPECT_EQ(pane_text(1, std::nullopt), Text(kemu::ui::strings::Str{395}));
    EXPECT_EQ(pane_text(0, detail), Text(kemu::ui::strings::Str{395}));
    EXPECT_EQ(pane_text(1, detail), Text(kemu::ui::strings::Str{396}));
    detail.descriptions = {{1, "Weight 1.50 oz"}, {4, "Attack 12"}};
    detail.sell_statistics.resize(2);
    EXPECT_EQ(pane_text(1, detail).resolve().str(), "Weight 1.50 oz  Attack 12");
    EXPECT_EQ(pane_text(2, detail).resolve().str(), "Buy stats: 0  \u00b7  Sell stats: 2");

    struct Split {
        std::size_t buy, sell;
        OwnTableRows rows;
    };
    for (const Split& s : std::vector<Split>{{0, 0, {1, 1}}, {3, 20, {3, 7}}, {8, 2, {8, 2}}, {0, 12, {1, 9}},
                                             {8, 20, {5, 5}}, {20, 0, {9, 1}}}) {
        EXPECT_EQ(own_table_rows(s.buy, s.sell), s.rows) << s.buy << " bought, " << s.sell << " sold";
    }
    EXPECT_EQ(history_table_rows(0), 1u);
    EXPECT_EQ(history_table_rows(5), 5u);
    EXPECT_EQ(history_table_rows(30), 12u);
}

}  // namespace
}  // namespace vandel::app::market
