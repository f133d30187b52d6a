#pragma once
// ClientApp's names for the entries of the premium store. The record inherits them; each forwards to the feature
// method of the same name (store_feature.hpp), which the feature host owns. UI thread only.

#include <optional>
#include <string>

#include "base/clock.hpp"
#include "base/secret.hpp"
#include "client/app/entries.hpp"
#include "client/app/store/store.hpp"
#include "client/app/store/store_msg.hpp"

namespace vandel::app::store {

class StoreEntries : public EntriesBase {
public:
    void toggle_store();
    std::optional<Form> store_auth() const;
    void buy_store_offer(const StoreOffer& offer);
    void open_store_session(const std::string& site, const std::string& account, const kemu::base::Secret& password,
                            const kemu::base::Secret& code);
    void poll_store();
    void apply_store_msg(const StoreMsg& msg);
    void show_store_inbox();
    // The window and its confirmation dialog follow the store; the modal band paints the window.
    void sync_store_root();
    void paint_store_root(kemu::base::SteadyTime now);
};

}  // namespace vandel::app::store
