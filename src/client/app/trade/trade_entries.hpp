#pragma once
// ClientApp's names for the entries of the player trade. The record inherits them; each forwards to the feature
// method of the same name (trade_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"

namespace vandel::app::trade {

class TradeEntries : public EntriesBase {
public:
    void sync_trade_root(bool inert);
};

}  // namespace vandel::app::trade
