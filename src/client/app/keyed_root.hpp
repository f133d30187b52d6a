#pragma once
// The memo rule of a window's single root, the same for every feature that keeps one: opened (bound and laid
// out at once) when its key appears or changes, left alone while the key stays, closed when the key goes. The
// tree is not made for a window that was never there. The root's build step receives the core, and its
// bindings read from it. UI thread.
// Returns whether the root was (re)built in this call.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "client/app/core.hpp"
#include "client/app/shown_log.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app {

// The same inside a pass that holds the tree already.
template <class Key, class Build>
bool sync_keyed_root(Core& app, kemu::ui::tree::Ui& tree, std::string_view name, const std::optional<Key>& key,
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
bool sync_keyed_root(Core& app, std::string_view name, const std::optional<Key>& key, std::optional<Key>& stored,
                     Build&& build) {
    if (!key && !stored) return false;
    bool built = false;
    app.with_ui([&](kemu::ui::tree::Ui& tree) {
        built = sync_keyed_root(app, tree, name, key, stored, std::forward<Build>(build));
    });
    return built;
}

// Stores the open root's inert flag: an event that goes past the window to the keys of open windows (keys and
// typed text for most dialogs) leaves it inert, every other event and each frame makes it take input again.
// Nothing before the tree exists.
inline void set_root_inert(Core& app, std::string_view name, bool inert) {
    if (app.ui.state != ui_bridge::UiSlot::State::Ready) return;
    app.with_ui([&](kemu::ui::tree::Ui& tree) { tree.set_inert(name, inert); });
}

}  // namespace vandel::app
