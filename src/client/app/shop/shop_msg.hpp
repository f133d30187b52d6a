#pragma once
// What the merchant shop's window sends: a kind, an 8-bit argument, one value and wheel notches or an offset.
// The window builds these (shop_window.cpp); the shop feature applies them (app/shop), which it tells the host
// of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::shop {

struct ShopMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "shop"};

    enum class Kind : std::uint8_t {
        CloseShop,
        SelectShopTab,       // arg: 0 buy, 1 sell
        FocusShopSearch, ClearShopSearch, BlurShopSearch, ToggleAllSellable, ToggleBuyBackpack,
        SelectShopRow,       // value: item id; arg: sub-type
        ScrollShop,          // number: wheel notches
        SetShopScroll,       // number: offset
        AmountDown, AmountUp, AmountMax, SellAll, SellAllPaced, LookAtShopItem, SendShopTrade, ExplainShopRefusal,
    };
    Kind kind = Kind::CloseShop;
    std::uint8_t arg = 0;
    std::uint64_t value = 0;
    float number = 0;
};

}  // namespace vandel::app::shop
