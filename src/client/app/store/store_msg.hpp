#pragma once
// What the store window sends: a kind and one 64-bit value. The window builds these (store_root.cpp); the store
// feature applies them, which it tells the host of features.

#include <cstdint>

#include "client/ui_bridge/ui_msg.hpp"

namespace vandel::app::store {

struct StoreMsg {
    static constexpr ui_bridge::MsgKind ui_message{ui_bridge::Group::Window, "store"};

    enum class Kind : std::uint8_t {
        CloseStore,
        SelectStoreTab,      // value: tab 0-5
        SelectStoreGroup,    // value: group index on the tab
        SelectStoreVariant,  // value: variant index
        ClickBuy,            // value: offer index on the tab
        ShowStoreInbox, OpenShopSite, OpenCheckoutSite, ConfirmPurchase, CancelPurchase,
    };
    Kind kind = Kind::CloseStore;
    std::uint64_t value = 0;
};

}  // namespace vandel::app::store
