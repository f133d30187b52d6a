#pragma once
// The server's modal question: a title, a message, a row of buttons and optionally a list of choices. The
// player answers with a button, possibly after selecting a choice; the answer carries the dialog id, the
// button id and the chosen choice's id. One dialog is shown at a time; one that arrives while another is
// shown waits for it to close (at most 16 wait; past them a new one is dropped).
//
// The pure rules live here as free functions; the feature (modal_dialog_feature.hpp) answers the dialog, takes
// the choice messages and keeps the window in step; the dialog's keys are among the modal keys.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.hpp"
#include "game/window_records.hpp"

namespace vandel::app::dialogs::modal_dialog {

// The shown dialog.
struct ModalDialogUi {
    // A position in `choices`; none when the dialog opens.
    std::optional<std::size_t> selected;
    std::string title;
    std::string message;
    std::vector<std::pair<std::uint8_t, std::string>> buttons;  // (id, label), in the server's order
    std::vector<std::pair<std::uint8_t, std::string>> choices;  // (id, text), in the server's order
    std::uint32_t dialog_id = 0;
    // The window's root was opened for this dialog.
    bool root_opened = false;
    // Pressed by Enter and a double click on a choice.
    std::uint8_t enter_button = 0;
    // Pressed by Escape and the window's close control.
    std::uint8_t escape_button = 0;
};

// The dialog as it arrives from the server: nothing selected.
ModalDialogUi modal_dialog_from(const kemu::game::ModalDialog& sent);

// What the dialog's window is built from, and rebuilt when it changes: the selection and the scroll are read
// from the application every frame, so moving them never rebuilds the window.
struct ModalKey {
    std::string title;
    // The message wrapped to the window's inner width.
    std::vector<std::string> message_rows;
    std::vector<std::pair<std::uint8_t, std::string>> buttons;
    std::uint64_t choice_count = 0;
    std::uint8_t enter_button = 0;
    std::uint8_t escape_button = 0;
    bool operator==(const ModalKey&) const = default;
};

// The dialog side of the application's state.
struct State {
    // Dialogs that arrived while one was shown, in arrival order.
    std::deque<ModalDialogUi> modal_waiting;
    // The first visible choice row.
    std::size_t modal_choice_scroll = 0;
    // The instant and choice index of the last single click on a choice.
    std::optional<std::pair<kemu::base::SteadyTime, std::size_t>> modal_last_click;
    // The key the open window was built from; only the window's synchronisation writes it.
    std::optional<ModalKey> modal_key;
};

// Ten choice rows are visible.
inline constexpr std::size_t visible_choices = 10;
// Dialogs that may wait behind the shown one.
inline constexpr std::size_t max_waiting_dialogs = 16;
// The window's width, and the width its message is wrapped to (the window less its insets).
inline constexpr float dialog_width = 260.0f;
inline constexpr float message_width = 248.0f;
// One message line and one choice row; the choice list sits this far below the message.
inline constexpr float line_height = 16.0f;
inline constexpr float choices_gap = 6.0f;
// Sent as the choice when none is selected.
inline constexpr std::uint8_t no_choice = 255;
// Two clicks on one choice closer than this press the enter button.
inline constexpr std::chrono::milliseconds double_click_under{400};

// The choice byte of the answer: the selected choice's id, or 255 without a selection inside the list.
std::uint8_t choice_byte(const ModalDialogUi& dialog);

// The scroll that keeps `selected` among the ten visible rows of `count` choices, first clamped to the last
// full page.
std::size_t scroll_to_focus(std::size_t scroll, std::size_t count, std::optional<std::size_t> selected);

// The scroll after a wheel turn of `dy` (positive is up), at least one row per turn, within the last full page.
std::size_t wheel_scroll(std::size_t scroll, std::size_t count, float dy);

// Up from the first choice wraps to the last, and with nothing selected starts at the last; Down wraps to the
// first and starts there. None without choices.
std::optional<std::size_t> select_previous(std::optional<std::size_t> selected, std::size_t count);
std::optional<std::size_t> select_next(std::optional<std::size_t> selected, std::size_t count);

// The message's height: a line per row, never less than one line.
float message_height(std::size_t rows);
// The window's height: the title strip, the message, the choice list with its gap when there are choices,
// and the button strip.
float dialog_height(std::size_t message_rows, std::size_t choices);
// The positions (in the server's list) of the buttons as the window shows them, left to right: every button
// but the enter button in the server's order, then the enter button, which Enter presses, at the right.
std::vector<std::size_t> button_order(const std::vector<std::pair<std::uint8_t, std::string>>& buttons,
                                      std::uint8_t enter_button);

// Whether a click on choice `index` at `now` is the second of a double click: the last click was on the same
// choice less than 400 whole milliseconds ago.
bool is_double_click(const std::optional<std::pair<kemu::base::SteadyTime, std::size_t>>& last_click,
                     std::size_t index, kemu::base::SteadyTime now);

}  // namespace vandel::app::dialogs::modal_dialog
