// The rules of a new offer and the numbers the market shows: the refusal, the form's total and fee, a row's
// amounts and an offer's time left.

#include <algorithm>
#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "client/app/market/market_model.hpp"
#include "ui/format.hpp"

namespace vandel::app::market {

namespace {

// Saturates at the largest u64 instead of wrapping.
std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b) {
    // Tests by division, since the product would already have wrapped; a zero a is let through
    // first because it cannot be divided by.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a) return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

std::string grouped(std::uint64_t n) { return kemu::ui::format::amount(n); }

}  // namespace

// Checks run in a fixed order (offer count, amount, price) and the first failure is the only one
// reported; no value means the offer may be made.
std::optional<std::string> validate_offer(std::uint16_t amount, std::uint64_t price, bool stackable,
                                          std::uint8_t active) {
    // The limit is named, whatever the count is.
    if (active >= max_active_offers) return fmt::format("You already have {} active offers.", max_active_offers);
    if (amount == 0) return std::string("Enter an amount.");
    const std::uint16_t limit = stackable ? stackable_amount_limit : amount_limit;
    if (amount > limit) return fmt::format("Amount may not exceed {}.", grouped(limit));
    if (price == 0) return std::string("Enter a piece price.");
    if (price > piece_price_limit) return fmt::format("Piece price may not exceed {}.", grouped(piece_price_limit));
    return std::nullopt;
}

// Reads the fields in 64 bits, so an amount too large for the 16 bits of validate_offer is still
// seen as over the limit. A field that yields no number, or a zero, does not make the offer
// impossible.
bool impossible_offer(const MarketUi& ui, bool stackable) {
    const auto amount = read_field<std::uint64_t>(ui.amount_text), price = read_field<std::uint64_t>(ui.price_text);
    return (price && *price > piece_price_limit) || (amount && *amount > (stackable ? stackable_amount_limit : amount_limit));
}

std::optional<std::string> validate_accept(std::optional<std::uint16_t> amount, std::uint16_t offered) {
    if (!amount || *amount == 0) return std::string("Enter an amount.");
    if (*amount > offered) return fmt::format("Amount may not exceed {}.", grouped(offered));
    return std::nullopt;
}

std::uint64_t offer_total(const MarketUi& ui) {
    return saturating_product(read_field<std::uint64_t>(ui.price_text).value_or(0),
                              read_field<std::uint64_t>(ui.amount_text).value_or(0));
}

// One percent, rounded down, then held between the two bounds: a total of 12,345 gives 123 before
// clamping, and a total of 0 still costs min_fee.
std::uint64_t market_fee(const MarketUi& ui) { return std::clamp(offer_total(ui) / 100, min_fee, max_fee); }

OfferNumbers market_offer_numbers(std::uint16_t amount, std::uint64_t price) {
    return {grouped(amount), grouped(saturating_product(amount, price)), grouped(price)};
}

std::uint32_t unix_now(kemu::base::SystemTime now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // A clock before the epoch gives 0 instead of a huge unsigned number.
    return seconds < 0 ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds));
}

std::string auction_end_label(std::uint32_t end, std::uint32_t now) {
    // Must come before the subtraction, which would wrap for an end already past.
    if (now >= end) return "expired";
    const std::uint32_t left = end - now;
    // Each unit is taken from what the larger one leaves. With 90,061 seconds left that is 1 day,
    // 1 hour and 1 minute, shown as "1d 1h"; under a minute shows "0m".
    const std::uint32_t days = left / 86'400, hours = left % 86'400 / 3'600, minutes = left % 3'600 / 60;
    if (left >= 86'400) return fmt::format("{}d {}h", days, hours);
    if (hours >= 1) return fmt::format("{}h {}m", hours, minutes);
    return fmt::format("{}m", minutes);
}

}  // namespace vandel::app::market
