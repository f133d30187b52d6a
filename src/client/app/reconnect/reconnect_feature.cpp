// Giving up a reconnect under way, the reconnect banner's Cancel.

#include "client/app/reconnect/reconnect_feature.hpp"

#include <spdlog/spdlog.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/core.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_msg.hpp"

namespace vandel::app::reconnect {

void ReconnectFeature::routes(MessageRoutes& routes) { routes.add(*this, &ReconnectFeature::apply); }

void ReconnectFeature::apply(const login::CancelReconnect&) { cancel_reconnect(); }

void ReconnectFeature::cancel_reconnect() {
    spdlog::info("net: reconnect cancelled by the player");
    // Without a network object there is nothing to tell, but the session is still left below.
    if (core.net) {
        core.net->send(net::cmd::ForgetReconnect{});
        core.net->send(net::cmd::Cancel{});
        // Marks what the network thread delivers from the given-up attempt as outdated, once both
        // commands are sent.
        core.net->stale_results = true;
    }
    core.reconnect_attempt.reset();
    core.leave_game();
    core.feature<login::LoginFeature>().form.connecting = false;
    // The list is read after leave_game, so the choice rests on the characters still held then; an
    // empty list leads to the login form.
    core.set_screen(core.feature<charlist::CharListFeature>().characters.empty() ? Screen::Login : Screen::CharSelect);
}

}  // namespace vandel::app::reconnect
