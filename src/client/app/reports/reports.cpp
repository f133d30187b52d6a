/*
 * Edits a composer's text and keeps its scroll position within the wrapped rows. follow_text
 * stores the last useful first row at each synchronisation, and wheel then clamps against that
 * stored value instead of measuring the text again.
 */
#include "client/app/reports/reports.hpp"

#include <algorithm>
#include <cmath>

#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::reports {

void open(Composer& composer) {
    composer = Composer{};
    composer.open = true;
}

void close(Composer& composer) {
    composer.open = false;
    composer.text.clear();
}

void follow_text(Composer& composer, std::uint64_t rows, std::uint64_t chars) {
    // 14 rows give 4; 10 or fewer give 0, and the test keeps the unsigned subtraction from
    // wrapping.
    const std::uint64_t last = rows > max_visible_rows ? rows - max_visible_rows : 0;
    if (chars == composer.char_count && composer.pinned) {
        composer.pinned = composer.first_row < last;
        composer.first_row = std::min(composer.first_row, last);
    } else {
        composer.first_row = last;
        composer.pinned = false;
    }
    composer.last_first_row = last;
    composer.char_count = chars;
}

std::uint64_t visible_rows(std::uint64_t rows) { return std::clamp(rows, min_visible_rows, max_visible_rows); }

void wheel(Composer& composer, float notches) {
    if (!(notches != 0.0f) || !std::isfinite(notches)) return;
    // 0.3 notches round to 0 and are raised to 1 row, 2.6 become 3; the cap at 1e6 keeps the
    // conversion to an integer in range.
    const auto steps = static_cast<std::uint64_t>(std::max(1.0f, std::min(std::round(std::fabs(notches)), 1e6f)));
    if (notches > 0) {
        composer.first_row = composer.first_row > steps ? composer.first_row - steps : 0;
    } else {
        composer.first_row = std::min(composer.last_first_row, composer.first_row + steps);
    }
    composer.first_row = std::min(composer.first_row, composer.last_first_row);
    composer.pinned = composer.first_row < composer.last_first_row;
}

bool type_char(Composer& composer, char32_t c, std::size_t limit) {
    // Line feeds come from Enter, never as typed text.
    kemu::ui::widgets::field::cursor::TextField field;
    field.max_chars = limit;
    return field.type_char(composer.text, c);
}

void backspace(Composer& composer) {
    auto& t = composer.text;
    while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
    // The loop has dropped the UTF-8 continuation bytes, so this takes the lead byte: C3 A9 loses
    // A9, then C3.
    if (!t.empty()) t.pop_back();
}

}  // namespace vandel::app::reports
