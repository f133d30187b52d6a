#pragma once
// The quit dialog's window, and the two builders the game's modal dialogs share: wrapped prose and a modal
// with a title, a body and a row of buttons. Kept apart from the question's state (app/session/quit_dialog.hpp),
// which the core includes, so that the toolkit's headers stay out of it. Runs on the UI thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/app/session/quit_dialog.hpp"
#include "ui/strings.hpp"
#include "ui/tree/tree.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::app::quit {

// Paragraphs of lines as a column keyed `key`: one 16 px row per line, 8 px between paragraphs. Gives the
// column and its height (at least 16).
std::pair<kemu::ui::tree::Element, float> prose(std::string_view key, const std::vector<std::vector<std::string>>& paragraphs);

// The lines of a text wrapped at text size 10 to `width`, breaking also at its line feeds; trailing blanks go.
std::vector<std::string> wrapped_lines(std::string_view text, float width, const kemu::ui::text::TextMetrics& metrics);

// One button of a game modal: its name (static), label, face (0 plain, 1 primary, 3 danger) and message.
struct ModalButton {
    std::string_view name;
    kemu::ui::strings::Str label = 0;
    std::uint8_t face = 0;
    kemu::ui::Msg msg;
};

// A modal root keyed `key` (static), `width` wide and body height + 56 high, dimming the viewport; Escape
// sends `close`, Enter presses the button named `focus`.
kemu::ui::tree::RootSpec game_modal(std::string_view key, kemu::ui::strings::Str title, kemu::ui::Msg close,
                                    std::pair<kemu::ui::tree::Element, float> body, float width,
                                    std::vector<ModalButton> buttons, std::string_view focus,
                                    std::optional<kemu::ui::tree::Element> extra = std::nullopt);

// The quit dialog "quit" for the kind shown and its text.
kemu::ui::tree::RootSpec quit_root(session::QuitKind kind, std::string_view text, const kemu::ui::text::TextMetrics& metrics);

// The dialog's width and the width its text wraps at: 360 and 348 for the exit question, else 260 and 248.
std::pair<float, float> quit_widths(session::QuitKind kind);

}  // namespace vandel::app::quit
