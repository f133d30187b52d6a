#pragma once
// ClientApp's names for the entries of the merchant shop. The record inherits them; each forwards to the feature
// method of the same name (shop_feature.hpp), which the feature host owns. UI thread only.

#include "base/clock.hpp"
#include "client/app/entries.hpp"

namespace vandel::app::shop {

class ShopEntries : public EntriesBase {
public:
    void sync_shop_root(bool inert);
    void shop_close();
    void shop_send_trade();
    void shop_sell_all(bool paced, kemu::base::SteadyTime now);
};

}  // namespace vandel::app::shop
