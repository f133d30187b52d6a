#pragma once
// ClientApp's names for the entries of the merchant shop. The record inherits them; each forwards to the feature
// (shop_feature.hpp), which the feature host owns. UI thread only.

#include "base/clock.hpp"

namespace vandel::app::shop {

class ShopFeature;

class ShopEntries {
public:
    bool shop_present() const;
    void sync_shop_root(bool inert);
    bool shop_window_open() const;
    void shop_close();
    void shop_send_trade();
    void shop_sell_all(bool paced, kemu::base::SteadyTime now);

    // Set once when the features are declared.
    ShopFeature* shop = nullptr;
};

}  // namespace vandel::app::shop
