#pragma once
// The market's model: what the player set in the market window (`MarketUi`), the rules of a new offer (its
// refusal, total and fee), the rows of the offer books, own offers and history with their sort, the item
// browser's list and view, and the window's memo key with the rules it is computed and split by. Pure
// functions of their arguments; the application (app/market) owns the state and acts on the messages.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "base/text.hpp"
#include "game/trade_records.hpp"
#include "ui/strings.hpp"

namespace vandel::app::market {

// ---- Limits of an offer and of the form's fields

inline constexpr std::uint8_t max_active_offers = 100;
inline constexpr std::uint16_t stackable_amount_limit = 64'000;
inline constexpr std::uint16_t amount_limit = 2'000;
inline constexpr std::uint64_t piece_price_limit = 999'999'999;
inline constexpr std::uint64_t min_fee = 20, max_fee = 100'000;
// Digits a number field holds, characters the search holds.
inline constexpr std::size_t number_field_length = 12, search_length = 40;
// The item ids that ask the server for the player's own offers and for the history.
inline constexpr std::uint16_t own_offers_item = 0xFFFE, history_item = 0xFFFF;

// ---- The item browser's geometry: rows of 34 px in a view 328 px high, 206 px wide; one wheel notch is
//      48 px.
inline constexpr float browse_row_height = 34, browse_view_height = 328, browse_width = 206, browse_notch = 48;

// The category chooser's texts, by the catalogue's category number (0 is every category). Categories 17 to
// 21 are the weapons, where the hands filter applies.
inline constexpr std::size_t category_count = 22;
extern const std::array<std::string_view, category_count> category_names;
inline constexpr std::size_t first_weapon_category = 17, last_weapon_category = 21;

// Sort columns of the offer books.
enum SortColumn : std::uint8_t { sort_name = 0, sort_amount = 1, sort_total = 2, sort_piece = 3 };

struct SortOrder {
    std::uint8_t column = sort_piece;
    bool descending = false;
    bool operator==(const SortOrder&) const = default;
};

// Everything the player set in the market window; the default is what a freshly opened market shows.
struct MarketUi {
    std::string price_text;          // piece price of the offer form: digits only, at most 12
    std::string amount_text = "1";   // amount of the offer form, also the amount to accept
    std::string search_text;         // the item browser's search, at most 40 characters
    std::vector<std::pair<std::uint16_t, std::uint8_t>> browse_items;  // (item id, count) listed now
    std::size_t category = 0;        // 0 all, else the catalogue's category
    std::optional<std::pair<std::uint32_t, std::uint16_t>> selected;  // (time, counter) of the chosen offer
    float browse_scroll = 0;         // px
    SortOrder sell_sort{sort_piece, false};  // cheapest first
    SortOrder buy_sort{sort_piece, true};    // highest bid first
    std::uint8_t offer_kind = 0;     // 0 buy, 1 sell
    bool anonymous = false;
    bool depot_only = false;
    std::uint8_t view = 0;           // 0 market offers, 1 my offers, 2 history
    std::uint8_t detail_tab = 0;     // 0 offers, 1 details, 2 statistics
    std::uint8_t hands = 0;          // 0 any, 1 one-handed, 2 two-handed
    std::uint8_t focus = 0;          // 0 none, 1 piece price, 2 amount, 3 search
    bool operator==(const MarketUi&) const = default;
};

// ---- Offer rules

// A number field as every reader takes it: trimmed, one leading '+', then digits that fit T; none otherwise
// (empty, a lone sign, another character, an overflow).
template <class T>
std::optional<T> read_field(std::string_view text) {
    return kemu::base::parse_unsigned<T>(text);
}

// The refusal of a new offer, or none when it may be sent; checked in this order: the 100 active offers,
// no amount, the amount limit (64,000 stackable, 2,000 otherwise), no price, the price limit.
std::optional<std::string> validate_offer(std::uint16_t amount, std::uint64_t price, bool stackable,
                                          std::uint8_t active);
// Whether the form holds a number no offer may have: a piece price or an amount past its limit. Create looks
// disabled then; an empty field is not impossible (Create says what is missing).
bool impossible_offer(const MarketUi& ui, bool stackable);
// The refusal of accepting an offer of `offered` pieces for the amount typed, or none when it may be sent: an
// amount that does not read or is 0, or one past the offer's own amount (never "all of it").
std::optional<std::string> validate_accept(std::optional<std::uint16_t> amount, std::uint16_t offered);
// What a market button that cannot act says when clicked: Buy Now and Sell Now with no offer of their book
// selected, Create Offer with no item browsed, Cancel Offer with none of the player's offers selected, and a
// spending button while its last request waits for the market's answer; and what the market's silence says
// once that answer is overdue.
inline constexpr std::string_view select_sell_offer_text = "Select a sell offer first.";
inline constexpr std::string_view select_buy_offer_text = "Select a buy offer first.";
inline constexpr std::string_view select_item_text = "Select an item first.";
inline constexpr std::string_view select_own_offer_text = "Select one of your offers first.";
inline constexpr std::string_view wait_for_answer_text = "Wait for the market to answer.";
inline constexpr std::string_view no_answer_text = "The market has not answered.";
// Piece price times amount from the form's texts (0 for a text that does not read), saturating.
std::uint64_t offer_total(const MarketUi& ui);
// The total / 100, at least 20 and at most 100,000.
std::uint64_t market_fee(const MarketUi& ui);

// ---- Rows

// The amount, total (saturating) and piece price texts of a row, digits grouped by ",".
struct OfferNumbers {
    std::string amount, total, piece;
};
OfferNumbers market_offer_numbers(std::uint16_t amount, std::uint64_t price);

// Whole seconds since 1970 truncated to 32 bits; 0 for a clock before 1970.
std::uint32_t unix_now(kemu::base::SystemTime now);
// The time left of a book offer ending at `end`: "expired", "{d}d {h}h", "{h}h {m}m" or "{m}m".
std::string auction_end_label(std::uint32_t end, std::uint32_t now);

// One offer of the book as the window shows it.
struct OfferRow {
    std::optional<std::string> name;  // none: anonymous
    std::string amount, total, piece, end;
    std::uint32_t time = 0;
    std::uint16_t counter = 0;
    bool operator==(const OfferRow&) const = default;
};

// One own offer or history entry.
struct OwnRow {
    std::string item_name;
    std::string amount, total, piece;
    std::uint32_t time = 0;
    std::uint16_t counter = 0;
    std::uint16_t item = 0;
    std::uint8_t kind = 0;   // 0 buy, 1 sell
    std::uint8_t state = 0;  // history: 0 active, 1 cancelled, 2 expired, 3 accepted
    bool operator==(const OwnRow&) const = default;
};

// The book's order (a stable sort): by the column (names lower-cased, an empty one as "anonymous"; an
// unknown column by name), reversed when descending, then by time and counter ascending either way.
std::vector<std::size_t> sorted_offer_indices(const std::vector<kemu::game::MarketOffer>& offers, bool descending,
                                              std::uint8_t column);
std::vector<OfferRow> book_rows(const std::vector<kemu::game::MarketOffer>& offers, bool descending,
                                std::uint8_t column, std::uint32_t now);
// In list order, named from the catalogue ("#{id}" for an item it does not know), with the given kind.
std::vector<OwnRow> own_rows(const std::vector<kemu::game::MarketOffer>& offers, std::uint8_t kind);

// ---- Item browser

// The items the browser lists: the depot (counts capped at 255) or the whole catalogue (count 1), those the
// market lists and that pass the category, search and hands filters.
std::vector<std::pair<std::uint16_t, std::uint8_t>> market_browse_items(
    const MarketUi& ui, const std::vector<std::pair<std::uint16_t, std::uint16_t>>& depot);
// The largest scroll offset of a list of n rows.
float browse_max_scroll(std::size_t n);

// The visible slice of the browser list; what decides when its rows are rebuilt.
struct BrowseView {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> items;
    std::size_t first = 0;  // index of the first visible entry
    float shift = 0;        // how far the first visible row lies above the top
    bool overflow = false;  // the list is taller than the view
    bool operator==(const BrowseView&) const = default;
};
BrowseView browse_view(const MarketUi& ui);

// ---- The window's memo key

struct MarketKey {
    std::vector<OfferRow> sell_rows;  // empty unless the view is 0
    std::vector<OfferRow> buy_rows;
    std::vector<OwnRow> own_buy;
    std::vector<OwnRow> own_sell;
    std::vector<OwnRow> history;  // bought, then sold
    kemu::ui::strings::Text pane_text = kemu::ui::strings::Text::literal("");  // filled by market_key
    std::optional<std::uint16_t> item;
    std::array<std::uint8_t, 4> sort{};  // sell descending, sell column, buy descending, buy column
    std::uint8_t view = 0;
    std::uint8_t detail_tab = 0;
    std::uint8_t selection_side = 2;  // 1 a book sell offer is selected, 0 a book buy offer, 2 neither
    bool operator==(const MarketKey&) const = default;
};

// 1 when the selection is one of the book's sell offers, else 0 for one of its buy offers, else 2.
std::uint8_t selection_side(const MarketUi& ui, const kemu::game::MarketState& market);
// Whether the selection is one of the player's own buy or sell offers.
bool own_offer_selected(const MarketUi& ui, const kemu::game::MarketState& market);
// The Details or Statistics tab's text.
kemu::ui::strings::Text pane_text(std::uint8_t detail_tab, const std::optional<kemu::game::MarketDetail>& detail);
MarketKey market_key(const MarketUi& ui, const kemu::game::MarketState& market, std::uint32_t now);

// The visible rows of the two My Offers tables (together at most 10, each at least 1) and of the history
// table (at most 12, at least 1).
struct OwnTableRows {
    std::size_t buy = 1, sell = 1;
    bool operator==(const OwnTableRows&) const = default;
};
OwnTableRows own_table_rows(std::size_t buy_offers, std::size_t sell_offers);
std::size_t history_table_rows(std::size_t entries);

}  // namespace vandel::app::market
