/*
 * Edits UTF-8 text that the caller owns, while the field keeps only a caret and an optional anchor
 * as byte offsets. Key presses and typed characters end in a few primitives that move the caret,
 * delete the selection or insert text. Since the text is passed in on each call and may have
 * changed in between, stored offsets are clamped to a character boundary before they index it.
 * Lengths and columns are counted in characters, positions in bytes.
 */
#include "ui/widgets/field/cursor.hpp"

#include <algorithm>

#include "base/text.hpp"

namespace kemu::ui::widgets::field::cursor {
namespace {

using platform::Key;

// UTF-8 continuation bytes have the form 10xxxxxx, so masking the top two bits tells them from
// bytes that start a character.
bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Covers C0, DEL and the C1 range, 127 to 159.
bool is_control(char32_t ch) { return ch < 32 || (ch >= 127 && ch <= 159); }

KeyOutcome outcome(KeyOutcome::Kind kind) { return KeyOutcome{kind, {}}; }

// Expects a valid code point; type_char rejects surrogates and values above 0x10FFFF beforehand.
// Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
std::string encode_utf8(char32_t ch) {
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

// The byte length of the first `count` characters of `s` (all of it when it holds fewer).
std::size_t prefix_bytes(std::string_view s, std::size_t count) {
    std::size_t end = 0;
    // Stepping by whole characters keeps the cut from splitting one.
    for (std::size_t taken = 0; taken < count && end < s.size(); ++taken) end = next_boundary(s, end);
    return end;
}

}  // namespace

// Moves an offset back to the start of the character it falls in. In a text of one two-byte
// character, 1 becomes 0, while 2, the end, stays, as does anything larger once lowered to 2.
std::size_t clamp_offset(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    while (offset > 0 && offset < text.size() && is_continuation(text[offset])) --offset;
    return offset;
}

// At or past the end the result is the text's size, so repeated steps cannot run off it.
std::size_t next_boundary(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) return text.size();
    ++offset;
    while (offset < text.size() && is_continuation(text[offset])) ++offset;
    return offset;
}

// Steps back at least one byte, then over continuation bytes. An offset inside a character
// therefore lands on that character's own start.
std::size_t prev_boundary(std::string_view text, std::size_t offset) {
    if (offset == 0) return 0;
    offset = std::min(offset, text.size()) - 1;
    while (offset > 0 && is_continuation(text[offset])) --offset;
    return offset;
}

std::size_t char_count(std::string_view text) {
    // Every boundary but the end starts a character; offset 0 does even when its byte is a stray continuation.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 0 || !is_continuation(text[i])) ++count;
    return count;
}

// Finds the caret's column in its line and walks as many characters into the neighbouring line. In
// "abc\nde", down from offset 3 has column 3; the second line holds two characters, so the result
// is 6. The column is worked out afresh on each call, so passing through a short line loses the
// longer one. The search for the line start begins before the offset, because a caret at a line's
// end sits on that line's own LF.
std::size_t vertical(std::string_view text, std::size_t offset, bool up) {
    offset = std::min(offset, text.size());
    // rfind yields npos when there is no LF, and npos + 1 wraps to 0: the start of the text.
    const std::size_t line_start = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
    const std::size_t column = char_count(text.substr(line_start, offset - line_start));

    std::size_t target_start = 0;
    std::size_t target_end = 0;
    if (up) {
        // Up from the first line goes to the start of the text; down from the last goes to its
        // end.
        if (line_start == 0) return 0;
        // This is the offset of the LF that ends the previous line, and so that line's end.
        target_end = line_start - 1;
        // Zero means the text opens with an empty line; subtracting 1 would wrap around and search
        // the whole text.
        target_start = target_end == 0 ? 0 : text.rfind('\n', target_end - 1) + 1;
    } else {
        const std::size_t lf = text.find('\n', offset);
        if (lf == std::string_view::npos) return text.size();
        target_start = lf + 1;
        // When no further LF exists, find gives npos, which the minimum turns into the end of the
        // text.
        target_end = std::min(text.find('\n', target_start), text.size());
    }

    // Columns count characters, not pixel widths; a shorter line stops the caret at its end.
    std::size_t pos = target_start;
    for (std::size_t i = 0; i < column; ++i) {
        if (pos >= target_end) return target_end;
        pos = next_boundary(text, pos);
    }
    return pos;
}

// Turns pasted text into what the field may hold. "a\r\nb\tc" becomes "a\nb c" in a multi-line
// field and "a b c" in a single-line one.
std::string clean_paste(std::string_view paste, bool multiline) {
    // Invalid bytes first become U+FFFD so that every character below is whole.
    const std::string text = base::decode_utf8_lossy(paste);
    const char line_break = multiline ? '\n' : ' ';
    std::string out;
    // Each byte read adds at most one byte to the output, so this capacity suffices.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
            out += line_break;
        } else if (byte == '\n') {
            out += line_break;
        } else if (byte == '\t') {
            out += ' ';
        } else if (byte < 32 || byte == 127) {
            // other C0 controls and DEL are dropped
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ++i;  // C1 controls (U+0080 to U+009F) are dropped; both their bytes go
        } else {
            // Multi-byte characters pass through one byte at a time. In valid UTF-8, 0xC2 occurs
            // only as a lead byte, so the C1 test above cannot match in the middle of a character.
            out += text[i];
        }
    }
    return out;
}

std::size_t TextField::cursor(std::string_view text) const { return clamp_offset(text, caret); }

// Gives the selected bytes as an ordered half-open range, whichever way the selection was made. An
// anchor that meets the caret counts as no selection.
std::optional<std::pair<std::size_t, std::size_t>> TextField::selection(std::string_view text) const {
    if (!anchor) return std::nullopt;
    const std::size_t a = clamp_offset(text, *anchor);
    const std::size_t c = cursor(text);
    if (a == c) return std::nullopt;
    return std::pair{std::min(a, c), std::max(a, c)};
}

void TextField::move_cursor(std::string_view text, std::size_t target, bool extend) {
    // The anchor is set before the caret moves, because a new selection starts at the old caret.
    // An existing anchor stays where it is, so repeated extending moves grow or shrink one
    // selection.
    anchor = extend ? std::optional{clamp_offset(text, anchor.value_or(caret))} : std::nullopt;
    // Stored on a boundary so that nobody reading the field directly sees a caret inside a character.
    caret = clamp_offset(text, target);
}

void TextField::select_all(std::string_view text) {
    anchor = 0;
    caret = text.size();
}

// The caret ends where the removed range began. With nothing selected the text and caret stay as
// they are, but a collapsed anchor is still dropped.
void TextField::delete_selection(std::string& text) {
    if (const auto range = selection(text)) {
        text.erase(range->first, range->second - range->first);
        caret = range->first;
    }
    anchor.reset();
}

// Replaces the selection with as much of s as fits and returns whether the text was changed. With
// max_chars 5, three characters left and four offered, the first two go in.
bool TextField::insert(std::string& text, std::string_view s) {
    // 1. The selection goes first; removing it is a change even when nothing fits afterwards.
    const bool removed = selection(text).has_value();
    delete_selection(text);
    // Read after the deletion, since that moves the caret and shortens the text.
    const std::size_t at = cursor(text);

    // 2. Only whole characters, and only as many as the limit leaves room for.
    std::string valid;
    // The repaired copy lives outside this block because s goes on to view its bytes.
    if (!base::is_valid_utf8(s)) {
        valid = base::decode_utf8_lossy(s);
        s = valid;
    }
    // Counted after the deletion, so the removed characters make room for new ones.
    const std::size_t count = char_count(text);
    // The comparison guards the unsigned subtraction when the text already exceeds the limit.
    const std::size_t room = count < max_chars ? max_chars - count : 0;
    const std::size_t take = prefix_bytes(s, room);

    text.insert(at, s.substr(0, take));
    caret = at + take;
    return removed || take > 0;
}

// Line feeds and tabs are control characters and are refused here; a line break comes in through
// the Enter key or a paste.
bool TextField::type_char(std::string& text, char32_t ch) {
    if (is_control(ch) || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return false;
    return insert(text, encode_utf8(ch));
}

// Modifiers are tested in the order ctrl, shift, alt, so each later block can rely on the earlier
// ones being up. NotHandled leaves the key to the caller, whereas Handled does not promise that
// the text changed.
KeyOutcome TextField::handle_key(std::string& text, platform::Key key, platform::Modifiers modifiers,
                                 std::optional<std::string_view> paste) {
    // The branches below compare the caret with 0 and len and erase from it, so it must first be a
    // valid boundary.
    caret = cursor(text);
    const std::size_t len = text.size();
    const auto clamped_anchor = [&] { return clamp_offset(text, anchor.value_or(caret)); };

    if (modifiers.ctrl) {
        if (modifiers.shift || modifiers.alt) return outcome(KeyOutcome::NotHandled);
        switch (key) {
            case Key::A:
                if (text.empty()) return outcome(KeyOutcome::NotHandled);
                anchor = 0;
                caret = len;
                return outcome(KeyOutcome::Handled);
            case Key::C:
            case Key::X: {
                const auto range = selection(text);
                if (!range) return outcome(KeyOutcome::NotHandled);
                // The text is copied out before a cut deletes it. Copy and cut both report Copied,
                // with the selected text in the outcome.
                KeyOutcome copied{KeyOutcome::Copied, text.substr(range->first, range->second - range->first)};
                if (key == Key::X) delete_selection(text);
                return copied;
            }
            case Key::V:
                // A paste is cleaned before insertion, then held to the character limit. Without
                // clipboard text the key still counts as handled.
                if (paste) insert(text, clean_paste(*paste, multiline));
                return outcome(KeyOutcome::Handled);
            default:
                return outcome(KeyOutcome::NotHandled);
        }
    }

    if (modifiers.shift) {
        if (modifiers.alt) return outcome(KeyOutcome::NotHandled);
        switch (key) {
            case Key::Left:
            case Key::Right: {
                const std::size_t target = key == Key::Left ? prev_boundary(text, caret) : next_boundary(text, caret);
                // With pass_arrows, shift and an arrow move the caret without selecting, while the
                // plain arrows are left to the caller. Otherwise the anchor is taken before the
                // caret changes.
                anchor = pass_arrows ? std::nullopt : std::optional{clamped_anchor()};
                caret = target;
                return outcome(KeyOutcome::Handled);
            }
            case Key::Up:
            case Key::Down:
                if (!multiline || pass_arrows) return outcome(KeyOutcome::NotHandled);
                move_cursor(text, vertical(text, caret, key == Key::Up), true);
                return outcome(KeyOutcome::Handled);
            case Key::Home:
                // An extending move that cannot go further is not handled, and the current
                // selection stays.
                if (caret == 0) return outcome(KeyOutcome::NotHandled);
                move_cursor(text, 0, true);
                return outcome(KeyOutcome::Handled);
            case Key::End:
                if (caret == len) return outcome(KeyOutcome::NotHandled);
                move_cursor(text, len, true);
                return outcome(KeyOutcome::Handled);
            default:
                return outcome(KeyOutcome::NotHandled);
        }
    }

    if (modifiers.alt) return outcome(KeyOutcome::NotHandled);
    switch (key) {
        case Key::Left:
        case Key::Right:
            if (pass_arrows) return outcome(KeyOutcome::NotHandled);
            // The move starts from the caret even when a selection exists.
            caret = key == Key::Left ? prev_boundary(text, caret) : next_boundary(text, caret);
            anchor.reset();
            return outcome(KeyOutcome::Handled);
        case Key::Up:
        case Key::Down:
            if (!multiline || pass_arrows) return outcome(KeyOutcome::NotHandled);
            caret = vertical(text, caret, key == Key::Up);
            anchor.reset();
            return outcome(KeyOutcome::Handled);
        case Key::Enter:
            if (!multiline) return outcome(KeyOutcome::NotHandled);
            // Going through insert makes Enter replace a selection and obey the limit; in a full
            // field it is handled without adding a line.
            insert(text, "\n");
            return outcome(KeyOutcome::Handled);
        case Key::Backspace:
        case Key::Delete:
            // With a selection, both keys remove just that and no neighbouring character.
            if (selection(text)) {
                delete_selection(text);
                return outcome(KeyOutcome::Handled);
            }
            anchor.reset();
            if (text.empty()) return outcome(KeyOutcome::NotHandled);
            // Backspace at the start or Delete at the end of a non-empty text changes nothing but
            // is still handled.
            if (key == Key::Backspace && caret > 0) {
                const std::size_t start = prev_boundary(text, caret);
                text.erase(start, caret - start);
                caret = start;
            } else if (key == Key::Delete && caret < len) {
                // Erasing up to the next boundary removes a whole character; the caret stays, as
                // the following text moves up to it.
                text.erase(caret, next_boundary(text, caret) - caret);
            }
            return outcome(KeyOutcome::Handled);
        case Key::Home:
            if (caret == 0) return outcome(KeyOutcome::NotHandled);
            anchor.reset();
            caret = 0;  // the start of the whole text, also in multi-line texts
            return outcome(KeyOutcome::Handled);
        case Key::End:
            if (caret == len) return outcome(KeyOutcome::NotHandled);
            anchor.reset();
            caret = len;
            return outcome(KeyOutcome::Handled);
        default:
            return outcome(KeyOutcome::NotHandled);
    }
}

}  // namespace kemu::ui::widgets::field::cursor
