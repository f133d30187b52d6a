#pragma once
// The quit dialog's modes and state; the answers of its buttons are its messages (quit_confirm_msg.hpp).

#include <cstdint>
#include <optional>
#include <string>

namespace vandel::windows::quit_confirm {

// What the dialog asks: closing the window in the world, logging out, logging out over a failing connection,
// or only telling something (the info text).
enum class QuitKind : std::uint8_t { CloseWindow = 0, Logout = 1, ForceLogout = 2, Info = 3 };

struct QuitDialog {
    // None while the dialog is closed.
    std::optional<QuitKind> mode;
    // A text to show once the question is answered.
    std::optional<std::string> info;
    // The player chose to end the program without logging out.
    bool force_exit = false;
};

}  // namespace vandel::windows::quit_confirm
