#pragma once
// The memo rule of a dialog's single root: opened (bound and laid out at once) when its key appears or
// changes, left alone while the key stays, closed when the key goes. The tree is not made for a dialog that
// was never there. Include after client_app.hpp. UI thread.
// Returns whether the root was (re)built in this call.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/tree.hpp"

namespace vandel::app::dialogs {
// Logs where a window just built lies on screen, for tests that drive the client from outside.
void log_window_shown(const kemu::ui::tree::Ui& tree, std::string_view name);
// "x,y,w,h" of a named part of a root as laid out ("-" when it is not there), for the same log lines.
std::string part_rect_text(const kemu::ui::tree::Ui& tree, std::string_view root, std::string_view part);

// The same inside a pass that holds the tree already.
template <class Key, class Build>
bool sync_keyed_root(ClientApp& app, kemu::ui::tree::Ui& tree, std::string_view name, const std::optional<Key>& key,
                     std::optional<Key>& stored, Build&& build) {
    bool built = false;
    if (!key) {
        tree.close(name);
    } else if (key != stored || !tree.is_open(name)) {
        tree.open(build(app, *key));
        tree.frame_root(name, kemu::ui::AppRef(std::as_const(app)), app.clock.now());
        built = true;
        log_window_shown(tree, name);
    }
    stored = key;
    return built;
}

template <class Key, class Build>
bool sync_keyed_root(ClientApp& client, std::string_view name, const std::optional<Key>& key,
                     std::optional<Key>& stored, Build&& build) {
    if (!key && !stored) return false;
    bool built = false;
    client.with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        built = sync_keyed_root(app, tree, name, key, stored, std::forward<Build>(build));
    });
    return built;
}


}  // namespace vandel::app::dialogs
