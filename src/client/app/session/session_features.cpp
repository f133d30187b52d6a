// The death dialog, the quit dialog and the reconnect banner in the core's loops: the two dialogs are modal,
// stand over the map and do not outlive the session; the banner's Cancel gives up the reconnect.

#include "client/app/session/session_features.hpp"

#include "client/app/client_app.hpp"
#include "client/app/login/login_msg.hpp"

namespace vandel::app {

namespace {

class DeathFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    bool covers_world(float, float) override { return client.dead; }
    bool modal_open(std::uint8_t) const override { return client.dead; }
    void leave_game() override {
        client.dead = false;
        client.death_notice.reset();
    }
};

class QuitFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    bool covers_world(float, float) override { return client.quit_dialog.mode.has_value(); }
    bool modal_open(std::uint8_t) const override { return client.quit_dialog.mode.has_value(); }
    void leave_game() override { client.quit_dialog = {}; }
};

// A reconnect under way belongs to the session (ClientApp::cancel_reconnect gives it up); the banner that
// shows it only offers Cancel.
class ReconnectFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void routes(MessageRoutes& routes) override { routes.add(*this, &ReconnectFeature::apply); }

    void apply(const login::CancelReconnect&) { client.cancel_reconnect(); }
};

}  // namespace

std::unique_ptr<Feature> session::make_death_feature(ClientApp& app) { return std::make_unique<DeathFeature>(app); }
std::unique_ptr<Feature> session::make_quit_feature(ClientApp& app) { return std::make_unique<QuitFeature>(app); }
std::unique_ptr<Feature> session::make_reconnect_feature(ClientApp& app) {
    return std::make_unique<ReconnectFeature>(app);
}

}  // namespace vandel::app
