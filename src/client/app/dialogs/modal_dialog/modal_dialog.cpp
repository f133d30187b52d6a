/*
 * Turns the server's dialog into the state shown on screen, then works out scrolling, selection,
 * height, button order and double clicks from the values passed in alone. Nothing is stored here:
 * the feature keeps each returned scroll and selection. Choices are addressed by position
 * throughout, and only choice_byte turns a position into the id the server gave.
 */
#include "client/app/dialogs/modal_dialog/modal_dialog.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"

namespace vandel::app::dialogs::modal_dialog {

// `selected` and `root_opened` keep their defaults, so the next window sync builds a fresh window
// for this dialog.
ModalDialogUi modal_dialog_from(const kemu::game::ModalDialog& sent) {
    ModalDialogUi dialog;
    dialog.title = sent.title;
    dialog.message = sent.message;
    dialog.buttons = sent.buttons;
    dialog.choices = sent.choices;
    dialog.dialog_id = sent.dialog_id;
    dialog.enter_button = sent.enter_button;
    dialog.escape_button = sent.escape_button;
    return dialog;
}

std::uint8_t choice_byte(const ModalDialogUi& dialog) {
    if (dialog.selected && *dialog.selected < dialog.choices.size()) return dialog.choices[*dialog.selected].first;
    return no_choice;
}

std::size_t scroll_to_focus(std::size_t scroll, std::size_t count, std::optional<std::size_t> selected) {
    const std::size_t last_page = count > visible_choices ? count - visible_choices : 0;
    scroll = std::min(scroll, last_page);
    if (selected) {
        if (*selected < scroll) {
            scroll = *selected;
        } else if (*selected >= scroll + visible_choices) {
            // Puts the selection on the bottom row: scroll 0 with choice 12 selected gives 12 - 9
            // = 3, showing rows 3 to 12.
            scroll = *selected - (visible_choices - 1);
        }
    }
    return scroll;
}

std::size_t wheel_scroll(std::size_t scroll, std::size_t count, float dy) {
    const std::size_t top = count > visible_choices ? count - visible_choices : 0;
    if (dy == 0.0f || std::isnan(dy)) return scroll;
    const auto rows = std::max<std::size_t>(1, kemu::base::saturating_cast<std::size_t>(std::round(std::fabs(dy))));
    if (dy > 0.0f) return std::min(scroll > rows ? scroll - rows : 0, top);
    // Testing `scroll > top` first keeps `top - scroll` from wrapping below zero. With 25 choices
    // top is 15, so scroll 13 and three rows down stop at 15.
    return scroll > top || rows > top - scroll ? top : scroll + rows;
}

std::optional<std::size_t> select_previous(std::optional<std::size_t> selected, std::size_t count) {
    if (count == 0) return selected;
    return (selected && *selected != 0 ? *selected : count) - 1;
}

std::optional<std::size_t> select_next(std::optional<std::size_t> selected, std::size_t count) {
    if (count == 0) return selected;
    return selected && *selected + 1 < count ? *selected + 1 : 0;
}

float message_height(std::size_t rows) {
    return std::max(static_cast<float>(rows) * line_height, line_height);
}

float dialog_height(std::size_t message_rows, std::size_t choices) {
    constexpr float title_strip = 22.0f, button_strip = 28.0f;
    float h = message_height(message_rows) + title_strip + button_strip;
    // Three choices under a two-line message give 32 + 22 + 28 + 48 + 6 = 136.
    if (choices > 0) h += static_cast<float>(std::min(choices, visible_choices)) * line_height + choices_gap;
    return h;
}

std::vector<std::size_t> button_order(const std::vector<std::pair<std::uint8_t, std::string>>& buttons,
                                      std::uint8_t enter_button) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].first != enter_button) order.push_back(i);
    }
    // If no button has the enter id, this pass adds nothing and the server's order stands.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].first == enter_button) order.push_back(i);
    }
    return order;
}

bool is_double_click(const std::optional<std::pair<kemu::base::SteadyTime, std::size_t>>& last_click,
                     std::size_t index, kemu::base::SteadyTime now) {
    if (!last_click || last_click->second != index) return false;
    // The cast drops the fraction, so 399.9 ms counts as 399 and is still a double click.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_click->first);
    return elapsed < double_click_under;
}

}  // namespace vandel::app::dialogs::modal_dialog
