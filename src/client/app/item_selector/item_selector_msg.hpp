#pragma once
// What the item selector sends: a kind and the few values its kinds carry. The selector's window builds these
// (item_selector_app.cpp); its feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::item_selector {

struct ItemSelectorMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Dialog, "item_selector"};

    enum class Kind : std::uint8_t {
        SetCategory,  // index
        FocusSearch, ClearSearch, FocusId, Noop,
        Select,       // item, count
        CountDown, CountUp,
        Scroll,       // number: wheel delta
        ScrollTo,     // number: offset
        Confirm, ClearItem, Close,
    };
    Kind kind = Kind::Noop;
    std::uint64_t index = 0;
    std::uint16_t item = 0;
    std::uint8_t count = 0;
    float number = 0;
};

}  // namespace vandel::app::item_selector
