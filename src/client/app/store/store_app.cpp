// The store's entries: the feature's own, each handing the controller what it needs, and ClientApp's names for
// them, each a one-line forward to the feature. UI thread.

#include "client/app/client_app.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/store/store_ui.hpp"
#include "ui/tree.hpp"

namespace vandel {

std::optional<app::store::Form> ClientApp::store_auth() const { return store->auth(); }

void ClientApp::toggle_store() { store->toggle(); }

void ClientApp::buy_store_offer(const app::store::StoreOffer& offer) { store->buy(offer); }

void ClientApp::open_store_session(const std::string& site, const std::string& account,
                                   const kemu::base::Secret& password, const kemu::base::Secret& code) {
    store->open_session(site, account, password, code);
}

void ClientApp::poll_store() { store->poll(); }

void ClientApp::apply_store_msg(const ui_host::StoreMsg& msg) { store->apply(msg); }

void ClientApp::show_store_inbox() { store->show_inbox(); }

void ClientApp::sync_store_root() { store->sync_root(); }

void ClientApp::paint_store_root(kemu::base::SteadyTime now) { store->paint_root(now); }

}  // namespace vandel

namespace vandel::app::store {

void StoreFeature::band_step(kemu::base::SteadyTime now) {
    if (!window.open) return;
    poll();
    sync_root();
    paint_root(now);
}

void StoreFeature::sync_roots(const SyncPass&) { sync_root(); }

bool StoreFeature::covers_world(float x, float y) { return window.open && root_under(root_name, x, y); }

bool StoreFeature::window_open() const { return window.open; }

void StoreFeature::leave_game() { window.close(); }

void StoreFeature::logged_out() { window.forget_account(); }

std::optional<Form> StoreFeature::auth() const { return window.auth(client.services); }

void StoreFeature::toggle() { window.toggle(client.services); }

void StoreFeature::buy(const StoreOffer& offer) { window.buy(client.services, offer); }

void StoreFeature::open_session(const std::string& site, const std::string& account,
                                const kemu::base::Secret& password, const kemu::base::Secret& code) {
    window.open_session(client.services, site, account, password, code);
}

void StoreFeature::poll() {
    // A purchase that may have gone through unseen: the Store Inbox shows what arrived.
    if (window.poll(client.services).ask_inbox) client.send_game_command(net::cmd::OpenStoreInbox{});
}

void StoreFeature::apply(const ui_host::StoreMsg& msg) { window.apply(client.services, msg); }

void StoreFeature::show_inbox() { window.show_inbox(); }

}  // namespace vandel::app::store
