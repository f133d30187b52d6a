#pragma once
// What the player trade's window sends: a kind, an 8-bit argument, a side and wheel notches. The window builds
// these (trade_window.cpp); the trade feature applies them (app/trade), which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::trade {

struct TradeMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "trade"};

    enum class Kind : std::uint8_t {
        AcceptTrade, RejectTrade,
        InspectTradeItem,  // arg: item index; partner: whose offer
        ScrollTrade,       // partner: whose offer; number: wheel notches
    };
    Kind kind = Kind::AcceptTrade;
    std::uint8_t arg = 0;
    bool partner = false;
    float number = 0;
};

}  // namespace vandel::app::trade
