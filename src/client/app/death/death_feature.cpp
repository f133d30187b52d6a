// The death dialog's answers, and its part in the core's loops: the dialog is modal, stands over the map and
// does not outlive the session.

#include "client/app/death/death_feature.hpp"

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/client_app.hpp"
#include "client/app/death/death_msg.hpp"
#include "client/app/login/login_feature.hpp"

namespace vandel::app::death {

using windows::death::DeathMsg;

void DeathFeature::routes(MessageRoutes& routes) { routes.add(*this, &DeathFeature::apply); }

bool DeathFeature::covers_world(float, float) { return client.dead; }

bool DeathFeature::modal_open(std::uint8_t) const { return client.dead; }

void DeathFeature::leave_game() {
    client.dead = false;
    client.death_notice.reset();
}

void DeathFeature::apply(const DeathMsg& msg) {
    client.dead = false;
    auto& login = client.feature<login::LoginFeature>();
    if (msg.kind == DeathMsg::Kind::LogOut) {
        if (client.net) client.net->send(net::cmd::Logout{});
        login.logout();
        return;
    }
    auto& list = client.feature<charlist::CharListFeature>();
    if (list.characters.empty()) {
        login.logout();
        return;
    }
    client.leave_game();
    client.set_screen(Screen::CharSelect);
    list.play_selected();
}

}  // namespace vandel::app::death
