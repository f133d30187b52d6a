// The quit dialog's answers. Its exit choice saves what leaving the world saves before the run ends,
// so nothing the player changed in the session is lost by closing the window.

#include "client/app/session/quit.hpp"

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"
#include "client/app/minimap/minimap_feature.hpp"
#include "client/persist/minimap_saver.hpp"

namespace vandel::app::session {

Shown shown_question(QuitKind asked, bool connection_failing, const std::optional<std::string>& info_text) {
    switch (asked) {
        case QuitKind::CloseWindow:
            return {QuitKind::CloseWindow,
                    std::string(close_window_text),
                    {{"force_exit", "Force Exit", QuitAnswer::ForceExit},
                     {"cancel", "Cancel", QuitAnswer::Cancel},
                     {"log_out", "Log Out", QuitAnswer::LogOut}}};
        case QuitKind::Logout:
            if (!connection_failing) {
                return {QuitKind::Logout,
                        std::string(logout_text),
                        {{"cancel", "Cancel", QuitAnswer::Cancel}, {"log_out", "Log Out", QuitAnswer::LogOut}}};
            }
            [[fallthrough]];
        case QuitKind::ForceLogout:
            return {QuitKind::ForceLogout,
                    std::string(force_logout_text),
                    {{"cancel", "Cancel", QuitAnswer::Cancel}, {"log_out", "Log Out", QuitAnswer::ForceLogout}}};
        case QuitKind::Info: return {QuitKind::Info, info_text.value_or(""), {{"ok", "OK", QuitAnswer::InfoOk}}};
    }
    return {QuitKind::Info, "", {{"ok", "OK", QuitAnswer::InfoOk}}};
}

}  // namespace vandel::app::session

namespace vandel {

using app::session::QuitAnswer;
using app::session::QuitKind;

bool ClientApp::close_requested() {
    if (in_world && !quit_confirmed) {
        // The player chooses between logging out, leaving the character in the game and going on.
        quit_dialog.mode = QuitKind::CloseWindow;
        spdlog::info("quit: question shown");
        return false;
    }
    // The last hand-off, then a fresh saver takes the old one's place (a later redraw may still hand over a
    // minimap) while the old one finishes every queued file.
    feature<app::minimap::MinimapFeature>().hand_off_minimap(true);
    auto finished =
        std::exchange(feature<app::minimap::MinimapFeature>().saver, std::make_unique<persist::MinimapSaver>());
    finished->shutdown();
    return true;
}

void ClientApp::terminated() {
    // The desktop ends the session, or the user ends the program: nobody is there to answer the quit dialog,
    // and what the character has not saved would be lost when the process is killed after its grace time.
    spdlog::info("quit: termination signal in_world={}", in_world);
    if (in_world) save_leaving_records();
    quit_dialog.mode.reset();
    quit_confirmed = true;
    if (net) net->stale_results = true;
    close_requested();
}

void ClientApp::show_information(const std::string& text) {
    // A question the dialog asks now is answered first; the text shows after it (Cancel and Log Out turn to it).
    quit_dialog.info = text;
    if (!quit_dialog.mode) quit_dialog.mode = QuitKind::Info;
}

void ClientApp::answer_quit(QuitAnswer answer) {
    switch (answer) {
        case QuitAnswer::ForceExit:
            // The character may stay in the game, but what belongs to it on disk is saved first.
            spdlog::info("quit: exit chosen in_world={}", in_world);
            if (in_world) save_leaving_records();
            quit_dialog.mode.reset();
            quit_dialog.force_exit = true;
            quit_confirmed = true;
            quit_requested = true;
            if (net) net->stale_results = true;
            return;
        case QuitAnswer::LogOut:
            quit_dialog.mode.reset();
            if (screen == Screen::CharSelect) set_screen(Screen::InGame);
            safe_logout();
            if (!quit_dialog.mode && quit_dialog.info) quit_dialog.mode = QuitKind::Info;
            return;
        case QuitAnswer::Cancel:
            quit_dialog.mode = quit_dialog.info ? std::optional(QuitKind::Info) : std::nullopt;
            return;
        case QuitAnswer::ForceLogout:
            quit_dialog.mode.reset();
            logout_pending = false;
            switch_target.reset();
            if (net) net->send(net::cmd::Logout{});
            back_to_char_list();
            return;
        case QuitAnswer::InfoOk:
            quit_dialog.mode.reset();
            quit_dialog.info.reset();
            return;
    }
}

}  // namespace vandel
