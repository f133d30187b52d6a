// The quit dialog's questions, and the end of the run: closing the window in the world asks first, a
// termination signal saves what leaving the world saves and ends the run without asking. The dialog's answers
// are the quit feature's (app/quit).

#include "client/app/session/quit.hpp"

#include <spdlog/spdlog.h>

#include "client/app/client_app.hpp"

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

using app::session::QuitKind;

bool ClientApp::close_requested() {
    if (in_world && !quit_confirmed) {
        // The player chooses between logging out, leaving the character in the game and going on.
        quit_dialog.mode = QuitKind::CloseWindow;
        spdlog::info("quit: question shown");
        return false;
    }
    features.closing();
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

}  // namespace vandel
