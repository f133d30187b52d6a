#pragma once
// The memo rule of a dialog's single root: opened (bound and laid out at once) when its key appears or
// changes, left alone while the key stays, closed when the key goes. The tree is not made for a dialog that
// was never there. Include after client_app.hpp. UI thread.

#include <optional>
#include <string_view>

#include "ui/tree.hpp"

namespace vandel::app::dialogs {

template <class Key, class Build>
void sync_keyed_root(ClientApp& client, std::string_view name, const std::optional<Key>& key,
                     std::optional<Key> ClientApp::*stored, Build&& build) {
    if (!key && !(client.*stored)) return;
    client.with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        if (!key) {
            tree.close(name);
        } else if (key != app.*stored || !tree.is_open(name)) {
            tree.open(build(app, *key));
            tree.frame_root(name, kemu::ui::AppRef(std::as_const(app)), app.clock.now());
        }
        app.*stored = key;
    });
}

}  // namespace vandel::app::dialogs
