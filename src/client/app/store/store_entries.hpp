#pragma once
// ClientApp's names for the entries of the premium store. The record inherits them; each forwards to the feature
// method of the same name (store_feature.hpp), which the feature host owns. UI thread only.

#include <optional>

#include "client/app/entries.hpp"
#include "client/app/store/store.hpp"

namespace vandel::app::store {

class StoreEntries : public EntriesBase {
public:
    void toggle_store();
    std::optional<Form> store_auth() const;
    void buy_store_offer(const StoreOffer& offer);
    void poll_store();
    // The window and its confirmation dialog follow the store.
    void sync_store_root();
};

}  // namespace vandel::app::store
