#pragma once
// Mouse selections over the console rows shown this frame: whole rows, or an exact character range. The rows
// move under a selection as lines arrive or the view scrolls; `follow_lines` keeps a selection on the same
// texts by finding how far the rows moved since it last looked. Row 0 is the bottom (newest) row; character
// positions count Unicode scalar values of the row text.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::chat_model::console {

// One shown row: its text and rectangle (ChatLines::visible holds them in this form).
using Row = std::pair<std::string, kemu::graphics::Rect>;
// The width of a text as the console draws it (size 10 at the current scale).
using Measure = std::function<float(std::string_view)>;

struct Point {
    std::size_t row = 0;
    std::size_t chr = 0;
    bool operator==(const Point&) const = default;
};

// A character selection: the anchor where the button went down, the head where the pointer is now.
struct CharSel {
    Point anchor, head;
    bool operator==(const CharSel&) const = default;

    // The two points top first: the higher row, or on one row the smaller character position.
    std::pair<Point, Point> ordered() const;
    // Per row from the top of the ordered selection down: (row, start, end) with start < end, clipped to the
    // rows that exist and to their character counts.
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> spans(const std::vector<std::size_t>& counts) const;
};

// The console's selections and the row texts they were last followed against.
struct ConsoleSelection {
    std::optional<std::pair<std::size_t, std::size_t>> rows;  // (anchor, head), whole rows
    std::optional<CharSel> chars;
    std::optional<Point> press;  // where the left button went down on a row
    std::vector<std::string> seen_rows;

    void clear() { *this = {}; }
};

// How far the rows moved since `previous`: +j when old row i is now row i + j. 0 for no previous rows; none
// when there are no current rows or no offset lines the texts up.
std::optional<long> line_shift(const std::vector<std::string>& previous, const std::vector<Row>& current);

// Moves every selection by the rows' movement and remembers the current texts; a selection that moved out of
// view entirely is dropped, one end that left sticks to the first or last row.
void follow_lines(ConsoleSelection& selection, const std::vector<Row>& current);

// The character position under `x` (from the row's left edge): the first character whose middle lies right
// of x, or the character count past the last middle.
std::size_t char_index_at(std::string_view text, float x, const Measure& measure);
// The first `n` characters (all when the text is shorter).
std::string_view char_prefix(std::string_view text, std::size_t n);
std::size_t char_count(std::string_view text);
std::vector<std::size_t> line_char_counts(const std::vector<Row>& rows);

// The highlight the console paints: the selected whole rows, then one rectangle per character span.
std::vector<kemu::graphics::Rect> chat_selection_fills(const std::vector<Row>& rows, const ConsoleSelection& selection,
                                                       const Measure& measure);

// The exactly selected characters, rows joined by line feeds; none without a character selection in view.
std::optional<std::string> char_selection_text(const ConsoleSelection& selection, const std::vector<Row>& rows);
// The texts of the selected rows (every row without a row selection in view), top to bottom.
std::optional<std::string> row_selection_text(const ConsoleSelection& selection, const std::vector<Row>& rows);

}  // namespace vandel::chat_model::console
