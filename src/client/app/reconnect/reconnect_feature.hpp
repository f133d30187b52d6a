#pragma once
// The reconnect under way as a feature of the application: the banner that shows it offers Cancel, which gives
// the reconnect up. The reconnect itself is the session's (`reconnect_attempt`, set and cleared by the network
// events). UI thread only.

#include "client/app/feature.hpp"

namespace vandel::app::login {
struct CancelReconnect;
}

namespace vandel::app::reconnect {

class ReconnectFeature final : public CoreFeature {
public:
    using CoreFeature::CoreFeature;

    // The banner's Cancel (login_msg.hpp) comes here.
    void routes(MessageRoutes& routes) override;
    void apply(const login::CancelReconnect& msg);

    // Gives the reconnect up: the network thread forgets it and what it still delivers is dropped; the
    // session is left for the character list, or the login form when there is no list.
    void cancel_reconnect();
};

}  // namespace vandel::app::reconnect
