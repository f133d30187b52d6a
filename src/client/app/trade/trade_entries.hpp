#pragma once
// ClientApp's names for the entries of the player trade. The record inherits them; each forwards to the feature
// (trade_feature.hpp), which the feature host owns. UI thread only.

#include "client/ui_host/msg.hpp"

namespace vandel::app::trade {

class TradeFeature;

class TradeEntries {
public:
    void sync_trade_root(bool inert);
    bool trade_window_open() const;
    void apply_trade_msg(const ::vandel::ui_host::TradeMsg& msg);

    // Set once when the features are declared.
    TradeFeature* trade = nullptr;
};

}  // namespace vandel::app::trade
