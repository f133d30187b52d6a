#pragma once
// What the trade, merchant shop and market messages leave in the game state.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kemu::game {

// One side of a player trade.
struct TradeSide {
    std::string name;  // the trading player
    std::vector<std::pair<std::uint16_t, std::uint8_t>> items;  // (item id, count)
    bool operator==(const TradeSide&) const = default;
};

// One row of a merchant's list.
struct ShopItem {
    std::uint16_t item_id = 0;
    std::uint8_t sub_type = 0;
    std::string name;
    std::uint32_t weight = 0;
    std::uint32_t buy_price = 0;
    std::uint32_t sell_price = 0;
    bool operator==(const ShopItem&) const = default;
};

// An open merchant shop: its rows in the order received.
struct ShopState {
    std::vector<ShopItem> items;

    // The first row with that item id and sub-type; the shop window finds the row it buys or sells.
    const ShopItem* row(std::uint16_t item_id, std::uint8_t sub_type) const;
    bool operator==(const ShopState&) const = default;
};

// The player's goods as (item id, count), with the player's money.
struct ShopGoods {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> items;
    std::uint64_t money = 0;
    bool operator==(const ShopGoods&) const = default;
};

struct MarketOffer {
    std::string player;  // empty in own offers and history
    std::uint64_t price = 0;  // piece price
    std::uint32_t time = 0;   // with `counter`, identifies the offer in cancel and accept requests
    std::uint16_t counter = 0;
    std::uint16_t item_id = 0;
    std::uint16_t amount = 0;
    std::uint8_t kind = 0;   // 0 buy, 1 sell
    std::uint8_t state = 0;  // 0..3, only in the history
    bool operator==(const MarketOffer&) const = default;
};

struct MarketStatistics {
    std::uint32_t transactions = 0;
    std::uint64_t total = 0;
    std::uint64_t highest = 0;
    std::uint64_t lowest = 0;
    bool operator==(const MarketStatistics&) const = default;
};

struct MarketDetail {
    std::uint16_t item_id = 0;
    std::vector<std::pair<std::uint8_t, std::string>> descriptions;  // (index 1..15, text), non-empty only
    std::vector<MarketStatistics> buy_statistics;
    std::vector<MarketStatistics> sell_statistics;
    bool operator==(const MarketDetail&) const = default;
};

// The open market.
struct MarketState {
    std::uint8_t active_offers = 0;
    std::uint64_t balance = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> depot_items;  // (item id, count)
    std::vector<MarketOffer> buy_offers;  // of the browsed item
    std::vector<MarketOffer> sell_offers;
    std::vector<MarketOffer> own_buy_offers;
    std::vector<MarketOffer> own_sell_offers;
    std::vector<MarketOffer> history_buy;
    std::vector<MarketOffer> history_sell;
    std::optional<MarketDetail> detail;
    std::optional<std::uint16_t> browsed_item;
    bool operator==(const MarketState&) const = default;
};

}  // namespace kemu::game
