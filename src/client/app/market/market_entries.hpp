#pragma once
// ClientApp's names for the entries of the market. The record inherits them; each forwards to the feature
// (market_feature.hpp), which the feature host owns. UI thread only.

#include "client/input/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app::market {

class MarketFeature;

class MarketEntries {
public:
    void sync_market_root(bool inert);
    void leave_market();
    ::vandel::input::TakerResult market_keys(const kemu::platform::InputEvent& event);

    // Set once when the features are declared.
    MarketFeature* market = nullptr;
};

}  // namespace vandel::app::market
