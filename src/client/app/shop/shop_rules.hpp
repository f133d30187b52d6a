#pragma once
// The merchant shop's rules over the game state's shop and goods: which rows a mode lists, how many of an
// item the player owns, how many can be bought or sold at once and what that costs, why a trade is refused,
// and how "Sell All" sells everything in portions of at most 100.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/trade_records.hpp"
#include "ui/strings.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::shop {

// Which list the shop shows; the value is also the window's tab index.
enum class ShopMode : std::uint8_t { Buy = 0, Sell = 1 };

// What the goods say the player owns of an item: nothing received yet, an exact count, or at most a count
// (when the goods' entries for an id cannot be matched one to one with the shop's rows of that id).
struct OwnedCount {
    enum class Kind : std::uint8_t { NoGoods, Exact, UpTo };
    Kind kind = Kind::NoGoods;
    std::uint8_t n = 0;
    bool operator==(const OwnedCount&) const = default;
};

// The backpack bought with "Buy with backpack": its weight in hundredths of an ounce, and the id whose buy
// price, when the shop sells it, is what one costs.
inline constexpr std::uint32_t backpack_weight = 1800;
inline constexpr std::uint16_t backpack_item = 2854;
inline constexpr std::uint32_t default_backpack_price = 20;

// The search field's editing state: one line of at most 32 characters.
inline kemu::ui::widgets::field::cursor::TextField search_field() {
    kemu::ui::widgets::field::cursor::TextField field;
    field.max_chars = 32;
    return field;
}

// A row is listed in a mode when the mode's price is not 0.
bool shop_rows(const kemu::game::ShopItem& item, ShopMode mode);

OwnedCount shop_owned(const kemu::game::ShopState& shop, const kemu::game::ShopItem& item,
                      const std::optional<kemu::game::ShopGoods>& goods);

// The rows a mode lists, in shop order: in Sell mode only what the player owns (once goods arrived) unless
// `show_all`; then only names holding the trimmed, lower-cased search text.
std::vector<const kemu::game::ShopItem*> shop_filtered_rows(const kemu::game::ShopState& shop, ShopMode mode,
                                                            const std::optional<kemu::game::ShopGoods>& goods,
                                                            bool show_all, std::string_view search);

std::uint32_t backpack_price(const kemu::game::ShopState& shop);

// The most of `item` one trade may carry, 0 to 100: bounded in Sell mode by what is owned, in Buy mode by
// the money (one backpack a piece) and the free capacity in hundredths of an ounce (one backpack for a
// stackable item, else one per 20 pieces) when those are known.
std::uint8_t shop_max_amount_with(const kemu::game::ShopState& shop, const kemu::game::ShopItem& item, ShopMode mode,
                                  const std::optional<kemu::game::ShopGoods>& goods, bool capacity_known,
                                  std::uint64_t capacity, bool with_backpack, bool stackable);

// An amount as it is used: 0 counts as 1, and nothing passes max(1, `max_amount`).
std::uint8_t clamped_amount(std::uint8_t amount, std::uint8_t max_amount);

// Why nothing of `item` can be traded (the arguments of shop_max_amount_with), or none when some can.
std::optional<std::string_view> shop_refusal_reason(const kemu::game::ShopState& shop, const kemu::game::ShopItem& item,
                                                    ShopMode mode, const std::optional<kemu::game::ShopGoods>& goods,
                                                    bool capacity_known, std::uint64_t capacity, bool with_backpack,
                                                    bool stackable);

// What a trade of `amount` pieces costs or brings, and what the pieces weigh (hundredths of an ounce,
// saturating). Buying with a backpack adds one backpack for a stackable item, else one per 20 pieces; the
// backpack's own weight is not counted.
struct ShopTotal {
    std::uint64_t gold = 0;
    std::uint32_t weight = 0;
    bool operator==(const ShopTotal&) const = default;
};
ShopTotal shop_total_with(const kemu::game::ShopItem& item, ShopMode mode, std::uint8_t amount, bool with_backpack,
                          bool stackable, std::uint32_t backpack_price);

// The backpacks a purchase with backpack adds: "1 backpack, +20 gold", "2 backpacks, +40 gold".
kemu::ui::strings::Text backpack_line(std::uint8_t amount, bool stackable, std::uint32_t backpack_price);

// One sell of the paced "Sell All", held as one 32-bit value: the item id in bits 0 to 15, the sub-type in
// bits 16 to 23, the amount (1 to 100) in bits 24 to 31.
struct SellEntry {
    std::uint32_t packed = 0;
    static constexpr SellEntry of(std::uint16_t id, std::uint8_t sub_type, std::uint8_t amount) {
        return {std::uint32_t{id} | std::uint32_t{sub_type} << 16 | std::uint32_t{amount} << 24};
    }
    std::uint16_t id() const { return static_cast<std::uint16_t>(packed); }
    std::uint8_t sub_type() const { return static_cast<std::uint8_t>(packed >> 16); }
    std::uint8_t amount() const { return static_cast<std::uint8_t>(packed >> 24); }
    bool operator==(const SellEntry&) const = default;
};

// Everything the merchant buys that the player owns (100 of each without goods), in shop order, in
// portions of at most 100: 255 owned sells as 100, 100 and 55. Empty before the goods arrived.
std::vector<SellEntry> shop_sell_all_plan(const kemu::game::ShopState& shop,
                                          const std::optional<kemu::game::ShopGoods>& goods);
// What "Sell All" would sell, a line per item and the total ("7 vial (35 gold)", "up to 4 vial (up to 20
// gold)", "Total: up to 55 gold"); none when it would sell nothing. The Sell All buttons show it.
std::optional<std::string> shop_sell_all_tooltip(const kemu::game::ShopState& shop,
                                                 const std::optional<kemu::game::ShopGoods>& goods);

// A weight in hundredths of an ounce as whole ounces, a point and two digits: 5 gives "0.05".
std::string weight_text(std::uint32_t hundredths);
// "{n} oz" with the weight's text, or with "?" when no weight is known.
kemu::ui::strings::Text oz_text(std::optional<std::uint32_t> hundredths);

}  // namespace vandel::app::shop
