// The store's ClientApp entries: each hands the controller what it needs in one line. UI thread.

#include "client/app/client_app.hpp"

namespace vandel {

std::optional<app::store::Form> ClientApp::store_auth() const { return store_window.auth(services); }

void ClientApp::toggle_store() { store_window.toggle(services); }

void ClientApp::buy_store_offer(const app::store::StoreOffer& offer) { store_window.buy(services, offer); }

void ClientApp::open_store_session(const std::string& site, const std::string& account,
                                   const kemu::base::Secret& password, const kemu::base::Secret& code) {
    store_window.open_session(services, site, account, password, code);
}

void ClientApp::poll_store() {
    // A purchase that may have gone through unseen: the Store Inbox shows what arrived.
    if (store_window.poll(services).ask_inbox) send_game_command(net::cmd::OpenStoreInbox{});
}

void ClientApp::apply_store_msg(const ui_host::StoreMsg& msg) { store_window.apply(services, msg); }

void ClientApp::show_store_inbox() { store_window.show_inbox(); }

}  // namespace vandel
