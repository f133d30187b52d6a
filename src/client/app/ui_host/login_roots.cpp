// The login-side roots: which of the login window, the character list, the reconnect banner and the entry
// dialogs are open, each step of the declared lists (app/features.cpp) keeping its root to the state. A root
// opens when it becomes wanted or its memo key changes, and closes when it is no longer wanted; the dialogs' own
// buttons only change the state. Runs on the UI thread, once per frame and before every input event, so a step
// builds nothing when nothing it shows changed.

#include <fmt/format.h>

#include "client/app/client_app.hpp"
#include "client/app/death/death.hpp"
#include "client/app/quit/quit_confirm_root.hpp"
#include "client/app/ui_host/host_steps.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

using app::session::QuitKind;

std::string_view kind_name(QuitKind kind) {
    switch (kind) {
        case QuitKind::CloseWindow: return "CloseWindow";
        case QuitKind::Logout: return "Logout";
        case QuitKind::ForceLogout: return "ForceLogout";
        case QuitKind::Info: return "Info";
    }
    return "Info";
}

// The death notice's two values as the dialog reads them: a death of a kind other than 0 carries no penalty
// and is the blessed one.
std::pair<bool, std::uint8_t> death_values(const std::optional<kemu::game::Death>& notice) {
    if (!notice) return {false, 0};
    return {notice->kind != 0, notice->penalty};
}

}  // namespace

void app::ui_host_steps::death_dialog(ClientApp& app, std::vector<EntryDialog>& wanted) {
    if (!app.dead) return;
    const auto [blessed, percent] = death_values(app.death_notice);
    wanted.push_back({"death", fmt::format("{}|{}", blessed, percent),
                      [&app](const kemu::ui::text::TextMetrics& metrics) {
                          const auto [blessed, percent] = death_values(app.death_notice);
                          return windows::death::death_root(blessed, percent, metrics);
                      },
                      [&app] { app.death_arrival_steps.run(); }});
}

void app::ui_host_steps::quit_question(ClientApp& app, std::vector<EntryDialog>& wanted) {
    if (!app.quit_dialog.mode) return;
    const auto shown = session::shown_question(*app.quit_dialog.mode, app.connection_failing, app.quit_dialog.info);
    wanted.push_back({"quit", fmt::format("{}|{}", kind_name(shown.kind), shown.text),
                      [&app](const kemu::ui::text::TextMetrics& metrics) {
                          // The quit question, as it is shown now.
                          const auto shown = session::shown_question(app.quit_dialog.mode.value_or(QuitKind::Info),
                                                                     app.connection_failing, app.quit_dialog.info);
                          return windows::quit_confirm::quit_root(shown.kind, shown.text, metrics);
                      },
                      {}});
}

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
    if (screen == Screen::InGame && ui.state == ui_host::UiSlot::State::Absent && wanted.empty() &&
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
