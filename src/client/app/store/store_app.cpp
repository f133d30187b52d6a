// The store's entries: the feature's own, each handing the controller what it needs, and ClientApp's names for
// them, each a one-line forward to the feature. UI thread.

#include "client/app/core.hpp"
#include "client/app/keyed_root.hpp"
#include "client/app/store/store_entries.hpp"
#include "client/app/store/store_feature.hpp"
#include "client/app/store/store_ui.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::store {

std::optional<Form> StoreEntries::store_auth() const {
    return entries_core().feature<StoreFeature>().store_auth();
}

void StoreEntries::toggle_store() { entries_core().feature<StoreFeature>().toggle_store(); }

void StoreEntries::buy_store_offer(const StoreOffer& offer) {
    entries_core().feature<StoreFeature>().buy_store_offer(offer);
}

void StoreEntries::poll_store() { entries_core().feature<StoreFeature>().poll_store(); }

void StoreEntries::sync_store_root() { entries_core().feature<StoreFeature>().sync_store_root(); }

void StoreFeature::band_step(kemu::base::SteadyTime now) {
    if (!window.open) return;
    poll_store();
    sync_store_root();
    paint_store_root(now);
}

void StoreFeature::routes(MessageRoutes& routes) { routes.add(*this, &StoreFeature::apply_store_msg); }

void StoreFeature::sync_roots(const SyncPass& pass) {
    sync_store_root();
    // No key of the store's own: keys and typed text pass the window and its confirmation, so Tab still
    // cycles the console's tabs and Escape closes the chat line first.
    app::set_root_inert(core, root_name, pass.keyboard);
    app::set_root_inert(core, confirm_name, pass.keyboard);
}

bool StoreFeature::covers_world(float x, float y) { return window.open && core.ui_rect_holds(root_name, x, y); }

bool StoreFeature::window_open() const { return window.open; }

void StoreFeature::leave_game() { window.close(); }

void StoreFeature::logged_out() { window.forget_account(); }

std::optional<Form> StoreFeature::store_auth() const { return window.auth(core.services); }

void StoreFeature::toggle_store() { window.toggle(core.services); }

void StoreFeature::buy_store_offer(const StoreOffer& offer) { window.buy(core.services, offer); }

void StoreFeature::poll_store() {
    // A purchase that may have gone through unseen: the Store Inbox shows what arrived.
    if (window.poll(core.services).ask_inbox) core.send_game_command(net::cmd::OpenStoreInbox{});
}

void StoreFeature::apply_store_msg(const StoreMsg& msg) { window.apply(core.services, msg); }

}  // namespace vandel::app::store
