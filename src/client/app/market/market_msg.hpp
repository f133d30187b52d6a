#pragma once
// What the market window's controls send: a kind and up to four values. The window builds them
// (app/market/market_root.cpp); the market feature applies them, which it tells the host of features.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::market {

struct MarketMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "market"};

    enum class Kind : std::uint8_t {
        Leave = 0,
        Reset = 1,
        Refresh = 2,
        View = 3,                 // p: 0 market offers, 1 my offers, 2 history
        DetailTab = 4,            // p: 0 offers, 1 details, 2 statistics
        Category = 5,             // p: 0-21
        Hands = 6,                // p: 0 any, 1 one-handed, 2 two-handed
        OfferKind = 7,            // p: 0 buy, 1 sell
        DepotOnly = 8,
        Anonymous = 9,
        ClearSearchAndFocus = 10,
        ClearSearch = 11,
        Focus = 12,               // b: 1 piece price, 2 amount, 3 search
        BrowseWheel = 13,         // x: the wheel's delta (f32)
        BrowseScrollTo = 14,      // x: an offset (f32)
        Browse = 15,              // w: item id
        SortSell = 16,            // b: column
        SortBuy = 17,             // b: column
        Select = 18,              // x: offer time, w: offer counter
        BuySelected = 19,
        SellSelected = 20,
        Create = 21,
        CancelSelected = 22,
    };
    Kind kind = Kind::Leave;
    std::uint8_t b = 0;
    std::uint16_t w = 0;
    // A time, or the bits of a float (the wheel's delta, a scroll offset): see with_float and number.
    std::uint32_t x = 0;
    std::size_t p = 0;

    static MarketMsg of(Kind kind) { return {kind}; }
    static MarketMsg page(Kind kind, std::size_t p) { return {kind, 0, 0, 0, p}; }
    static MarketMsg with_float(Kind kind, float value) { return {kind, 0, 0, std::bit_cast<std::uint32_t>(value), 0}; }
    float number() const { return std::bit_cast<float>(x); }
    bool operator==(const MarketMsg&) const = default;
};

}  // namespace vandel::app::market
