// The death dialog, the quit dialog and the reconnect banner in the core's loops: the two dialogs are modal,
// stand over the map and do not outlive the session; each of the three applies what its buttons send.

#include "client/app/session/session_features.hpp"

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/login/login_msg.hpp"
#include "client/windows/death_msg.hpp"
#include "client/windows/quit_confirm/quit_confirm_msg.hpp"

namespace vandel::app {

namespace {

using windows::death::DeathMsg;
using windows::quit_confirm::QuitConfirmMsg;

class DeathFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void routes(MessageRoutes& routes) override { routes.add(*this, &DeathFeature::apply); }
    bool covers_world(float, float) override { return client.dead; }
    bool modal_open(std::uint8_t) const override { return client.dead; }
    void leave_game() override {
        client.dead = false;
        client.death_notice.reset();
    }

    // OK enters the world again with the same character (logs out when the list has none); Log Out tells the
    // server and goes to the login form.
    void apply(const DeathMsg& msg) {
        client.dead = false;
        if (msg.kind == DeathMsg::Kind::LogOut) {
            if (client.net) client.net->send(net::cmd::Logout{});
            client.logout();
            return;
        }
        auto& list = client.feature<charlist::CharListFeature>();
        if (list.characters.empty()) {
            client.logout();
            return;
        }
        client.leave_game();
        client.set_screen(Screen::CharSelect);
        list.play_selected();
    }
};

class QuitFeature final : public AppFeature {
public:
    using AppFeature::AppFeature;

    void routes(MessageRoutes& routes) override { routes.add(*this, &QuitFeature::apply); }
    bool covers_world(float, float) override { return client.quit_dialog.mode.has_value(); }
    bool modal_open(std::uint8_t) const override { return client.quit_dialog.mode.has_value(); }
    void leave_game() override { client.quit_dialog = {}; }

    void apply(const QuitConfirmMsg& msg) { client.answer_quit(msg.action); }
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
