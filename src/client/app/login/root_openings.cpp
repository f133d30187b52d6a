// How the login side's windows open: the login form at start; the connect window while a login is under way,
// with a failure and with the lost connection; a login server's rejection; its waiting list; the asset error of
// a start without the type and sprite files; and the reconnect banner of a connection lost in the world. UI
// thread only.

#include <string>

#include "client/app/core.hpp"
#include "client/app/login/login.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/net/event.hpp"

namespace vandel::app::login {

void LoginFeature::window_roots(std::vector<RootOpening>& roots) {
    roots.push_back({"login", "", true, [] {}});
    roots.push_back({"connect", "waiting", true, [this] {
                         form.account = "1";
                         form.password = kemu::base::Secret("qorv");
                         submit_login();
                     }});
    roots.push_back({"connect", "failed", true, [this] { login_failed("Cannot connect to the login server."); }});
    roots.push_back({"connect", "connection lost", true, [this] { login_failed(net::connection_lost_text); }});
    roots.push_back({"login_rejected", "", true, [this] {
                         login_failed(std::string(rejected_prefix) + "Your account has been banished for 7 days.");
                     }});
    roots.push_back({"waiting_list", "", true, [this] {
                         waiting_list("Too many players online.\nYou are at place 12 on the waiting list.", 20);
                     }});
    roots.push_back({"asset_error", "", true, [this] {
                         state.asset_error = asset_error_message("/opt/vandel/assets/things/800/Velka.dat",
                                                                 "/opt/vandel/assets/things/800/Velka.spr");
                         state.asset_error_shown = true;
                     }});
    roots.push_back({"reconnect", "", false, [this] {
                         core.reconnect_attempt = 2;
                         core.in_world = false;
                     }});
}

}  // namespace vandel::app::login
