#pragma once
// The merchant shop's rules over the game state's shop and goods: which rows a mode lists, how many of an
// item the player owns, and how many can be bought or sold at once.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/trade_records.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::windows::shop {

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

}  // namespace vandel::windows::shop
