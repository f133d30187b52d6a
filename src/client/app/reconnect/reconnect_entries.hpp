#pragma once
// ClientApp's name for the reconnect's entry. The record inherits it; it forwards to the feature method of the
// same name (reconnect_feature.hpp), which the feature host owns. UI thread only.

#include "client/app/entries.hpp"

namespace vandel::app::reconnect {

class ReconnectEntries : public EntriesBase {
public:
    void cancel_reconnect();
};

}  // namespace vandel::app::reconnect
