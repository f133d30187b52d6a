// The login-side roots: which of the login window, the character list, the reconnect banner and the entry
// dialogs are open, each step of the declared lists (app/features.cpp) keeping its root to the state. A root
// opens when it becomes wanted or its memo key changes, and closes when it is no longer wanted; the dialogs' own
// buttons only change the state. Runs on the UI thread, once per frame and before every input event, so a step
// builds nothing when nothing it shows changed.

#include <fmt/format.h>

#include "client/app/client_app.hpp"
#include "client/app/ui_host/host_steps.hpp"
#include "ui/tree/tree.hpp"

namespace vandel {

std::vector<app::EntryDialog> ClientApp::entry_dialogs_wanted() const {
    std::vector<app::EntryDialog> wanted;
    entry_dialog_steps.run(wanted);
    return wanted;
}

std::vector<std::pair<std::string, std::string>> ClientApp::entry_modals_wanted() const {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (auto& dialog : entry_dialogs_wanted()) pairs.emplace_back(std::move(dialog.name), std::move(dialog.key));
    return pairs;
}

void ClientApp::sync_login_roots() {
    // 1. The entry dialogs wanted now.
    const auto wanted = entry_dialogs_wanted();

    // 2. In the world, a frame that wants nothing does not make the tree (the character list wants its root on
    //    the CharSelect screen alone).
    if (screen == Screen::InGame && ui.state == ui_bridge::UiSlot::State::Absent && wanted.empty() &&
        !reconnect_attempt) {
        return;
    }

    // 3. What the roots show is brought up to date: the character list keeps its selection in view.
    login_side_state.run();

    // 4. The tree, made on first use (a failure leaves the run without an interface, as with_ui logs), and
    //    every root in line with the state, the entry dialogs last.
    with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) { app.login_side_roots.run(tree, wanted); });
}

}  // namespace vandel
