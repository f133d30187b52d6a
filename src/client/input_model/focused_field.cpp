/*
 * Applies keyboard events to a text field whose feature owns the text. `edit_focused_field` edits
 * a copy and passes it to `store` only if it changed, so an event it does not take leaves the
 * field's text alone. `FieldCaret` ties the caret to one field number and one text; the edit uses
 * it without checking either, so `on` or `enter` must have matched it first.
 */
#include "client/input_model/focused_field.hpp"

#include <variant>

namespace vandel::input_model {

namespace cursor = kemu::ui::widgets::field::cursor;
namespace in = kemu::platform::input;

cursor::TextField& FieldCaret::on(std::string_view text, int which) {
    // A mismatch means the old offsets belong to another text, so they are dropped rather than
    // clamped.
    if (owner != which || seen != text) {
        edit.anchor.reset();
        edit.caret = cursor::kEnd;
        seen = std::string(text);
        owner = which;
    }
    return edit;
}

std::optional<std::pair<std::size_t, std::size_t>> FieldCaret::shown(std::string_view text, int which) const {
    // Answers what `on` would set up, the caret at the end, without changing the model.
    if (owner != which || seen != text) return std::pair{text.size(), text.size()};
    const std::size_t at = edit.cursor(text);
    return std::pair{edit.anchor ? cursor::clamp_offset(text, *edit.anchor) : at, at};
}

std::optional<std::pair<std::size_t, std::size_t>> FieldCaret::selected(std::string_view text, int which) const {
    if (owner != which || seen != text) return std::nullopt;
    if (!edit.selection(text)) return std::nullopt;
    return shown(text, which);
}

void FieldCaret::enter(std::string_view text, int which) {
    owner = which;
    seen = std::string(text);
    edit.select_all(text);
}

bool FieldCaret::take_selection(std::string& text, int which) {
    const bool selected = owner == which && seen == text && edit.selection(text);
    if (selected) edit.delete_selection(text);
    // Owner -1 makes the next `on` start over, with the caret at the end.
    owner = -1;
    return selected;
}

bool is_decimal_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

namespace {

// The characters of a pasted text that typing could put into the field, in their order (the text made fit for
// a one-line field first, so that it is valid UTF-8).
std::string accepted_part(std::string_view paste, bool (*accepts)(char32_t)) {
    const std::string clean = cursor::clean_paste(paste, false);
    std::string kept;
    for (std::size_t i = 0; i < clean.size();) {
        const std::size_t next = cursor::next_boundary(clean, i);
        const auto lead = static_cast<unsigned char>(clean[i]);
        const std::size_t tail = next - i - 1;
        // The mask strips the length bits of the lead byte: for the bytes C3 A9, tail is 1, C3 &
        // 1F is 3, and 3 << 6 | 29 gives E9 (all hexadecimal but the shift).
        char32_t c = tail == 0 ? lead : lead & (0x3F >> tail);
        for (std::size_t k = 1; k <= tail; ++k) c = (c << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3F);
        if (accepts(c)) kept.append(clean, i, next - i);
        i = next;
    }
    return kept;
}

}  // namespace

FieldAnswer edit_focused_field(FocusedField& field, const kemu::platform::InputEvent& event,
                               const std::function<std::optional<std::string>()>& clipboard) {
    if (field.caret == nullptr) return {};
    auto& edit = field.caret->edit;
    std::string text = field.text;
    FieldAnswer answer;
    if (const auto* typed = std::get_if<in::Text>(&event)) {
        if (field.accepts && !field.accepts(typed->c)) return {};
        // Past the field's limit the character is dropped, and still taken.
        (void)edit.type_char(text, typed->c);
        answer.taken = true;
    } else if (const auto* key = std::get_if<in::Key>(&event); key && key->pressed) {
        const auto m = key->modifiers;
        std::optional<std::string> paste;
        if (key->code == kemu::platform::Key::V && m.ctrl && !m.shift && !m.alt && clipboard) {
            paste = clipboard();
            // With `is_decimal_digit`, a pasted "1,250" goes in as "1250".
            if (paste && field.accepts) *paste = accepted_part(*paste, field.accepts);
        }
        auto outcome = edit.handle_key(text, key->code, m, paste ? std::optional<std::string_view>(*paste) : std::nullopt);
        if (outcome.kind == cursor::KeyOutcome::NotHandled) return {};
        if (outcome.kind == cursor::KeyOutcome::Copied) answer.copied = std::move(outcome.copied);
        answer.taken = true;
    } else {
        return {};
    }
    // Records the field's own edit; otherwise the next `on` would take it for an outside change
    // and throw the caret to the end.
    field.caret->seen = text;
    // Caret moves and copies leave the text equal, so they do not call `store`.
    if (text != field.text) {
        field.text = text;
        if (field.store) field.store(std::move(text));
    }
    return answer;
}

}  // namespace vandel::input_model
