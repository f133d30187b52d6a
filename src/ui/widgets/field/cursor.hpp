#pragma once
// The caret, selection and key model of one editable UTF-8 text. The model does not own the text: every
// operation is handed it and, when editing, changes it in place. Text fields, text areas and the
// application's own input lines share it; a caller learns of an edit by comparing the text before and after.
//
// Every position is a byte offset into the UTF-8 text. Stored offsets may be stale (the text can change
// behind the model's back), so each read clamps them to the text and back to a character boundary.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/keys.hpp"

namespace kemu::ui::widgets::field::cursor {

inline constexpr std::size_t kEnd = std::numeric_limits<std::size_t>::max();  // a caret here means the end
inline constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// What a key did. Copying to the clipboard is the caller's job: Copied carries the selected text.
struct KeyOutcome {
    enum Kind : std::uint8_t { NotHandled, Handled, Copied };
    Kind kind = NotHandled;
    std::string copied;  // the selected text, for Copied only
    friend bool operator==(const KeyOutcome&, const KeyOutcome&) = default;
};

struct TextField {
    std::optional<std::size_t> anchor;  // the fixed end of the selection; none while nothing is selected
    std::size_t caret = kEnd;           // the moving end of the selection
    std::size_t max_chars = kNoLimit;   // characters (not bytes) that insertion may bring the text up to
    bool pass_arrows = false;           // plain arrows belong to the caller; Shift+Left/Right move without selecting
    bool multiline = false;             // Enter inserts a line break, Up/Down change lines, pasted breaks survive

    // The editing key table. The caret is clamped and stored back before the key acts.
    KeyOutcome handle_key(std::string& text, platform::Key key, platform::Modifiers modifiers,
                          std::optional<std::string_view> paste = std::nullopt);
    // Inserts a typed character in place of the selection. Control characters (and values that are no
    // Unicode scalar) are ignored without touching the selection. True when the text changed.
    bool type_char(std::string& text, char32_t ch);
    // Replaces the selection by `s`, taking only as many whole characters as the limit leaves room for; a
    // text already at or over the limit is never cut. Invalid UTF-8 in `s` is replaced by U+FFFD first;
    // `s` must not point into `text`.
    bool insert(std::string& text, std::string_view s);
    // Removes the selected text (caret at its lower end) and drops the anchor in any case.
    void delete_selection(std::string& text);
    // Moves the caret to `target`; `extend` keeps or starts a selection, otherwise the anchor is dropped.
    void move_cursor(std::string_view text, std::size_t target, bool extend);
    // Selects the whole text, the caret at its end (an empty text: the caret alone). What a field is left with
    // when the keyboard comes to it by Tab, so that what is typed next replaces what it held.
    void select_all(std::string_view text);
    // The clamped caret; nothing is stored.
    std::size_t cursor(std::string_view text) const;
    // The selected range [lower, higher), when the anchor is set and differs from the caret.
    std::optional<std::pair<std::size_t, std::size_t>> selection(std::string_view text) const;
};

// min(offset, length), then back to the start of the character it falls in.
std::size_t clamp_offset(std::string_view text, std::size_t offset);
// The boundary just after the character at `offset`; the text length stays put.
std::size_t next_boundary(std::string_view text, std::size_t offset);
// The start of the character before `offset`; 0 stays 0.
std::size_t prev_boundary(std::string_view text, std::size_t offset);
// The same character column on the previous (`up`) or next line; lines end at LF only. Above the first
// line is the start of the text, below the last is its end.
std::size_t vertical(std::string_view text, std::size_t offset, bool up);
// The number of characters (Unicode scalar values) in the text.
std::size_t char_count(std::string_view text);
// A clipboard text made fit for a field: CR LF and lone CR become LF, tabs spaces, line breaks spaces
// unless `multiline`, other control characters are dropped and invalid UTF-8 becomes U+FFFD.
std::string clean_paste(std::string_view paste, bool multiline);

}  // namespace kemu::ui::widgets::field::cursor
