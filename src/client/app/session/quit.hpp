#pragma once
// The quit dialog's questions, texts and buttons. Its state (`quit_dialog`) lives in ClientApp; a window
// shows it from there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/app/session/quit_dialog.hpp"

namespace vandel::app::session {

// The question the dialog asks and the answers of its buttons.
using QuitKind = QuitKind;
using QuitAnswer = QuitAction;

struct Button {
    std::string_view key;    // the label key
    std::string_view label;  // the text shown
    QuitAnswer answer;
};

inline constexpr std::string_view close_window_text =
    "If you shut down the program, your character might stay in the game.\n"
    "Click Log Out to make sure your character leaves the game properly.\n"
    "Click Force Exit to close the program without logging out your character.";
inline constexpr std::string_view logout_text = "Are you sure you want to log out?";
inline constexpr std::string_view force_logout_text =
    "Your connection is failing. If you log out now your character will stay online. Force logout?";

// What the dialog shows for a question: the kind shown, its text and its buttons. A plain logout
// question shows as the forced one while the connection is failing.
struct Shown {
    QuitKind kind;
    std::string text;
    std::vector<Button> buttons;
};
Shown shown_question(QuitKind asked, bool connection_failing, const std::optional<std::string>& info_text);

}  // namespace vandel::app::session
