#pragma once
// The quit question the core asks (app/session/quit.hpp): its modes, its state and the answers of its buttons,
// which the quit dialog sends (app/quit/quit_confirm_msg.hpp).

#include <cstdint>
#include <optional>
#include <string>

namespace vandel::app::session {

// What the dialog asks: closing the window in the world, logging out, logging out over a failing connection,
// or only telling something (the info text).
enum class QuitKind : std::uint8_t { CloseWindow = 0, Logout = 1, ForceLogout = 2, Info = 3 };

// The action of one of the quit dialog's buttons.
enum class QuitAction : std::uint8_t { ForceExit = 0, LogOut = 1, Cancel = 2, ForceLogout = 3, InfoOk = 4 };

struct QuitDialog {
    // None while the dialog is closed.
    std::optional<QuitKind> mode;
    // A text to show once the question is answered.
    std::optional<std::string> info;
    // The player chose to end the program without logging out.
    bool force_exit = false;
};

}  // namespace vandel::app::session
