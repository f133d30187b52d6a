// The login-side roots: which of the login window, the character list, the reconnect banner and the entry
// dialogs are open. A root opens when it becomes wanted or its memo key changes, and closes when it is no
// longer wanted; the dialogs' own buttons only change the state. Runs on the UI thread, once per frame and
// before every input event, so it returns before building anything when nothing changed.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "client/app/charlist/charlist_feature.hpp"
#include "client/app/charlist/charlist_window.hpp"
#include "client/app/client_app.hpp"
#include "client/app/hotkeys/hotkeys_feature.hpp"
#include "client/app/login/entry_windows.hpp"
#include "client/app/login/login_feature.hpp"
#include "client/app/login/login_window.hpp"
#include "client/app/update_gate/update_gate_feature.hpp"
#include "client/app/update_gate/update_window.hpp"
#include "client/windows/death.hpp"
#include "client/windows/quit_confirm/quit_confirm_root.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/tree.hpp"

namespace vandel {

namespace {

using Wanted = std::vector<std::pair<std::string, std::string>>;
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

// An optional text as a key part that tells absent, empty and any text apart.
std::string key_part(const std::optional<std::string>& text) {
    return text ? fmt::format("{}:{}", text->size(), *text) : std::string("-");
}

// The site's download page, offered while the launcher is missing.
std::optional<std::string> download_address(const app::login::LoginScreen& form, bool launcher_missing) {
    if (!form.site || !launcher_missing) return std::nullopt;
    std::string site = *form.site;
    while (!site.empty() && site.back() == '/') site.pop_back();
    return site + "/download";
}

// The death notice's two values as the dialog reads them: a death of a kind other than 0 carries no penalty
// and is the blessed one.
std::pair<bool, std::uint8_t> death_values(const std::optional<kemu::game::Death>& notice) {
    if (!notice) return {false, 0};
    return {notice->kind != 0, notice->penalty};
}

// Builds the entry dialog `name` from the state as it is now.
kemu::ui::tree::RootSpec entry_dialog_root(const ClientApp& app, std::string_view name, const kemu::ui::tree::Ui& tree) {
    const auto& login = app.feature<app::login::LoginFeature>().form;
    const auto& login_state = app.feature<app::login::LoginFeature>().state;
    const auto& metrics = tree.metrics;
    if (name == "connect") return app::login::connect_root(login, metrics);
    if (name == "login_rejected") return app::login::rejection_root(login.rejection().value_or(""), metrics);
    if (name == "waiting_list") {
        return app::login::waiting_root(login_state.waiting ? login_state.waiting->message : "", metrics);
    }
    if (name == "asset_error") return app::login::asset_root(login_state.asset_error.value_or(""), metrics);
    if (name == "update_gate") {
        const auto& gate = app.feature<app::update_gate::UpdateGateFeature>();
        return app::update_gate::update_root_for(build_version(), gate.latest_version,
                                                 download_address(login, gate.launcher_missing));
    }
    if (name == "death") {
        const auto [blessed, percent] = death_values(app.death_notice);
        return windows::death::death_root(blessed, percent, metrics);
    }
    // The quit question, as it is shown now.
    const auto shown = app::session::shown_question(app.quit_dialog.mode.value_or(QuitKind::Info), app.connection_failing,
                                                 app.quit_dialog.info);
    return windows::quit_confirm::quit_root(shown.kind, shown.text, metrics);
}

}  // namespace

Wanted ClientApp::entry_modals_wanted() const {
    auto& login = feature<app::login::LoginFeature>();
    Wanted wanted;
    const bool login_screens = screen == Screen::Login || screen == Screen::CharSelect;
    // 1. The connect window: its waiting form, or its error form.
    if (login_screens) {
        if (auto error = login.form.modal_error()) {
            wanted.emplace_back("connect", "error:" + *error);
        } else if (login.form.connecting) {
            wanted.emplace_back("connect", "waiting:" + std::string(app::login::to_string(login.form.connect_step)));
        }
    }
    // 2.-4. The login server's rejection, the waiting list and the asset error.
    if (screen == Screen::Login) {
        if (auto text = login.form.rejection()) wanted.emplace_back("login_rejected", *text);
    }
    if (login_screens && login.state.waiting) wanted.emplace_back("waiting_list", login.state.waiting->message);
    if (screen == Screen::Login && login.state.asset_error_shown && login.state.asset_error) {
        wanted.emplace_back("asset_error", *login.state.asset_error);
    }
    // 5. The update gate, on any screen.
    if (update_box_up()) {
        const auto& gate = feature<app::update_gate::UpdateGateFeature>();
        wanted.emplace_back("update_gate", key_part(gate.latest_version) + "|" +
                                               key_part(download_address(login.form, gate.launcher_missing)));
    }
    // 6.-7. Death and the quit question.
    if (dead) {
        const auto [blessed, percent] = death_values(death_notice);
        wanted.emplace_back("death", fmt::format("{}|{}", blessed, percent));
    }
    if (quit_dialog.mode) {
        const auto shown = app::session::shown_question(*quit_dialog.mode, connection_failing, quit_dialog.info);
        wanted.emplace_back("quit", fmt::format("{}|{}", kind_name(shown.kind), shown.text));
    }
    return wanted;
}

std::optional<std::string> ClientApp::charlist_memo_key() const {
    auto& charlist = feature<app::charlist::CharListFeature>();
    if (screen != Screen::CharSelect) return std::nullopt;
    std::string key = fmt::format("{}|{}|{}", in_world, feature<app::login::LoginFeature>().form.account,
                                  charlist.premium_days ? std::to_string(*charlist.premium_days) : std::string("-"));
    for (const auto& entry : charlist.characters) key += fmt::format("|{}\n{}", entry.world, entry.name);
    return key;
}

void ClientApp::sync_login_roots() {
    // 1. What is wanted now.
    const Wanted wanted = entry_modals_wanted();
    const std::optional<std::string> list_key = charlist_memo_key();

    // 2. In the world, a frame that wants nothing does not make the tree.
    if (screen == Screen::InGame && ui.state == ui_host::UiSlot::State::Absent && wanted.empty() &&
        !reconnect_attempt && !list_key) {
        return;
    }

    // 3. The character list keeps its selection in view.
    feature<app::charlist::CharListFeature>().keep_selection_visible();

    // 4. The tree, made on first use (a failure leaves the run without an interface, as with_ui logs).
    with_ui([&](ClientApp& app, kemu::ui::tree::Ui& tree) {
        auto& state = app.feature<app::login::LoginFeature>().state;
        // 5. Fast path: everything open is what is wanted.
        if (wanted == state.entry_dialogs && list_key == state.charlist_key &&
            app.reconnect_attempt == state.reconnect_shown) {
            const bool login_right = (app.screen == Screen::Login) == tree.is_open("login");
            if (login_right) return;
        }

        // 6. The death dialog is about to open.
        const auto opened = [](const Wanted& list, std::string_view name) {
            return std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
        };
        const bool death_arrives = opened(wanted, "death") && !opened(state.entry_dialogs, "death");

        // 7. The reconnect banner.
        if (app.reconnect_attempt != state.reconnect_shown) {
            // The next attempt's banner replaces the last one in place: a press on Cancel as the number changes
            // still cancels.
            if (app.reconnect_attempt) tree.open(app::login::reconnect_root(*app.reconnect_attempt));
            else tree.close("reconnect");
            state.reconnect_shown = app.reconnect_attempt;
        }

        // 8. The login window lives while the screen is Login.
        if (app.screen == Screen::Login && !tree.is_open("login")) {
            tree.open(app::login::login_root());
        } else if (app.screen != Screen::Login && tree.is_open("login")) {
            tree.close("login");
        }

        // 9. The character list, rebuilt when its key changes.
        if (list_key != state.charlist_key) {
            // Opened over the old list: a press held across the rebuild still clicks.
            if (!list_key) tree.close("charlist");
            if (list_key) {
                const float px = kemu::ui::scale::TextSize{10}.px();
                const auto measure = [&](std::string_view s) { return tree.metrics.measure(s, px); };
                tree.open(app::charlist::charlist_root(
                    app::charlist::char_rows(app.feature<app::charlist::CharListFeature>().characters, measure),
                    app.feature<app::charlist::CharListFeature>().premium_days, app.in_world));
            }
            state.charlist_key = list_key;
        }

        // 10. Entry dialogs: from the first difference on, the open ones close and the wanted ones open in
        //     order, so a later dialog always stands above an earlier one.
        std::size_t first = 0;
        while (first < wanted.size() && first < state.entry_dialogs.size() &&
               wanted[first] == state.entry_dialogs[first]) {
            ++first;
        }
        for (std::size_t i = first; i < state.entry_dialogs.size(); ++i) tree.close(state.entry_dialogs[i].first);
        for (std::size_t i = first; i < wanted.size(); ++i) {
            tree.open(entry_dialog_root(app, wanted[i].first, tree));
            spdlog::info("dialogs: opened root={}", wanted[i].first);
        }
        state.entry_dialogs = wanted;

        // 11. A death ends every gesture and key capture under way.
        if (death_arrives) {
            app.feature<app::hotkeys::HotkeysFeature>().abandon_action_key_capture();
            app.cancel_drags();
        }
    });
}

}  // namespace vandel
