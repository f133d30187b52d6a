// The login feature's share of the login-side roots: the entry dialogs of the login screens, the reconnect
// banner, the login window and the stack of entry dialogs, whose open state the login screens' state keeps
// (login.hpp). A root opens when it becomes wanted or its memo key changes, and closes when it is no longer
// wanted; the dialogs' own buttons only change the state. UI thread only.

#include <algorithm>

#include <spdlog/spdlog.h>

#include "client/app/core.hpp"
#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_window.hpp"
#include "ui/tree/tree.hpp"

namespace vandel::app::login {

using kemu::ui::text::TextMetrics;

void LoginFeature::connect_dialog(std::vector<EntryDialog>& wanted) const {
    if (core.screen != Screen::Login && core.screen != Screen::CharSelect) return;
    const auto build = [this](const TextMetrics& metrics) { return connect_root(form, metrics); };
    if (auto error = form.modal_error()) {
        wanted.push_back({"connect", "error:" + *error, build, {}});
    } else if (form.connecting) {
        wanted.push_back({"connect", "waiting:" + std::string(to_string(form.connect_step)), build, {}});
    }
}

void LoginFeature::rejection_dialog(std::vector<EntryDialog>& wanted) const {
    if (core.screen != Screen::Login) return;
    if (auto text = form.rejection()) {
        wanted.push_back({"login_rejected", *text,
                          [this](const TextMetrics& metrics) {
                              return rejection_root(form.rejection().value_or(""), metrics);
                          },
                          {}});
    }
}

void LoginFeature::waiting_dialog(std::vector<EntryDialog>& wanted) const {
    if ((core.screen != Screen::Login && core.screen != Screen::CharSelect) || !state.waiting) return;
    wanted.push_back({"waiting_list", state.waiting->message,
                      [this](const TextMetrics& metrics) {
                          return waiting_root(state.waiting ? state.waiting->message : "", metrics);
                      },
                      {}});
}

void LoginFeature::asset_error_dialog(std::vector<EntryDialog>& wanted) const {
    if (core.screen != Screen::Login || !state.asset_error_shown || !state.asset_error) return;
    wanted.push_back({"asset_error", *state.asset_error,
                      [this](const TextMetrics& metrics) {
                          return asset_root(state.asset_error.value_or(""), metrics);
                      },
                      {}});
}

void LoginFeature::sync_reconnect_banner(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>&) {
    if (core.reconnect_attempt == state.reconnect_shown) return;
    if (core.reconnect_attempt) tree.open(reconnect_root(*core.reconnect_attempt));
    else tree.close("reconnect");
    state.reconnect_shown = core.reconnect_attempt;
}

void LoginFeature::sync_login_window(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>&) {
    if (core.screen == Screen::Login && !tree.is_open("login")) {
        tree.open(login_root());
    } else if (core.screen != Screen::Login && tree.is_open("login")) {
        tree.close("login");
    }
}

void LoginFeature::sync_entry_dialogs(kemu::ui::tree::Ui& tree, const std::vector<EntryDialog>& wanted) {
    // 1. The dialogs that arrive now: wanted, and not open before.
    std::vector<const EntryDialog*> arriving;
    for (const auto& dialog : wanted) {
        const bool was_open = std::ranges::any_of(state.entry_dialogs, [&](const auto& e) { return e.first == dialog.name; });
        if (dialog.arrives && !was_open) arriving.push_back(&dialog);
    }
    // 2. From the first difference on, the open ones close and the wanted ones open in order.
    std::size_t first = 0;
    while (first < wanted.size() && first < state.entry_dialogs.size() && wanted[first].name == state.entry_dialogs[first].first &&
           wanted[first].key == state.entry_dialogs[first].second) {
        ++first;
    }
    for (std::size_t i = first; i < state.entry_dialogs.size(); ++i) tree.close(state.entry_dialogs[i].first);
    for (std::size_t i = first; i < wanted.size(); ++i) {
        tree.open(wanted[i].build(tree.metrics));
        spdlog::info("dialogs: opened root={}", wanted[i].name);
    }
    state.entry_dialogs.clear();
    for (const auto& dialog : wanted) state.entry_dialogs.emplace_back(dialog.name, dialog.key);
    // 3. What their arrival ends.
    for (const auto* dialog : arriving) dialog->arrives();
}

}  // namespace vandel::app::login
