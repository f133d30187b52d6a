#pragma once
// The store as a feature of the application: the controller with its window's state (StoreWindow), the
// window kept in step and painted, and its part in the core's loops. The core reaches it through the feature
// host; ClientApp's store entries forward here; other features use this interface. UI thread only.

#include <optional>

#include "base/clock.hpp"
#include "client/app/feature.hpp"
#include "client/app/store/store.hpp"
#include "client/app/store/store_msg.hpp"

namespace vandel::app::store {

class StoreFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The window's messages (store_msg.hpp) come here.
    void routes(MessageRoutes& routes) override;
    // While open, its workers' answers are taken, then its window kept in step and painted with its own
    // painter.
    void band_step(kemu::base::SteadyTime now) override;
    void sync_roots(const SyncPass& pass) override;
    // Its window stands over the map: no world tooltip shows through it.
    bool covers_world(float x, float y) override;
    bool window_open() const override;
    // Leaving the game closes the window; the login form makes the store forget the account.
    void leave_game() override;
    void logged_out() override;
    // The window on each of its tabs and its confirmation (root_openings.cpp).
    void window_roots(std::vector<RootOpening>& roots) override;

    // The identifying part of a store form; none when the client knows nothing beyond the device.
    std::optional<Form> store_auth() const;
    // Opens the window, asking the site for its offers and the balance, or closes it.
    void toggle_store();
    // Starts the purchase of an entry once its checks pass.
    void buy_store_offer(const StoreOffer& offer);
    // The workers' answers; a purchase that may have gone through unseen asks for the Store Inbox.
    void poll_store();
    void apply_store_msg(const StoreMsg& msg);
    // The window and its confirmation dialog follow the store (store_root.cpp).
    void sync_store_root();
    // The window painted with the store's own painter (store_root.cpp).
    void paint_store_root(kemu::base::SteadyTime now);

    StoreWindow window;
};

}  // namespace vandel::app::store
