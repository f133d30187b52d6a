#pragma once
// The one rule of a text field that has the keyboard while its feature keeps the text in a form of its own (a
// number, a string of its state): what is typed and the editing keys of the field's model (select all, copy,
// cut, paste, deletion, caret moves) act on it before the chat line and the keys of open windows see them, as
// they do in every field the toolkit edits itself. Its feature says which field that is (app::Feature::
// focused_field); the input routing applies the rule. UI thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/keys.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::input_model {

// The caret and selection of such a field. They hold while the field shows the text they were made on; when
// the text changed from outside (a button stepped the amount, another field took the focus) they start over:
// the caret at the end, nothing selected.
struct FieldCaret {
    kemu::ui::widgets::field::cursor::TextField edit;
    std::string seen;  // the text `edit` was last used on
    int owner = -1;    // which of its feature's fields it belongs to

    // The model, ready for field `which` showing `text`.
    kemu::ui::widgets::field::cursor::TextField& on(std::string_view text, int which);
    // What the field shows of the model: (other end, caret), while it belongs to field `which` showing `text`.
    std::optional<std::pair<std::size_t, std::size_t>> shown(std::string_view text, int which) const;
    // The selected range alone, for a field that shows no caret.
    std::optional<std::pair<std::size_t, std::size_t>> selected(std::string_view text, int which) const;
    // Tab brought the keyboard to field `which` showing `text`: its whole text is selected, so that what is typed
    // replaces it.
    void enter(std::string_view text, int which);
    // For a field its feature edits at the end (a character goes after the last, Backspace takes the last): a
    // selection in field `which` goes from `text` before what is typed or erased takes its place. True when it
    // removed one; nothing stays selected afterwards.
    bool take_selection(std::string& text, int which);
};

struct FocusedField {
    // The window root it is part of: while another window stands over that one, the field has no keyboard.
    std::string_view root;
    std::string text;  // as the field shows it
    FieldCaret* caret = nullptr;
    // The characters typing and pasting may put in; none lets every character in.
    bool (*accepts)(char32_t) = nullptr;
    // Takes the edited text back; the feature keeps what it allows of it.
    std::function<void(std::string)> store;
};

// What the field did with an event.
struct FieldAnswer {
    bool taken = false;
    std::optional<std::string> copied;  // for the clipboard (Ctrl+C, Ctrl+X)
};

// The rule: a typed character the field accepts goes in through the model (one it does not accept goes on);
// a pressed key the model handles acts on the field, Ctrl+V pasting what `clipboard` gives, cut to what the
// field accepts; every other event goes on.
FieldAnswer edit_focused_field(FocusedField& field, const kemu::platform::InputEvent& event,
                               const std::function<std::optional<std::string>()>& clipboard);

bool is_decimal_digit(char32_t c);

}  // namespace vandel::input_model
