#pragma once
// ClientApp's names for the entries of the market. The record inherits them; each forwards to the feature
// method of the same name (market_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"
#include "client/input_model/routing.hpp"
#include "platform/keys.hpp"

namespace vandel::app::market {

class MarketEntries : public EntriesBase {
public:
    input_model::TakerResult market_keys(const kemu::platform::InputEvent& event);
};

}  // namespace vandel::app::market
