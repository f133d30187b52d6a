/*
 * Keeps a selection on the same text while the console's rows shift, and turns it into highlight
 * rectangles or copied text. Row 0 is the bottom row, so a larger row number stands higher, and a
 * positive shift moves rows up. line_shift finds the shift by comparing the remembered texts in
 * seen_rows with the current rows; follow_lines applies it to the stored selection and then
 * remembers the current rows. The two text functions apply the shift to a copy, so they also work
 * on rows that follow_lines has not yet seen.
 */
#include "client/chat_model/console/selection.hpp"

#include <algorithm>
#include <limits>

namespace vandel::chat_model::console {

namespace {

// Stands for the end of a row of unknown length; CharSel::spans cuts it down to the row's
// character count.
constexpr std::size_t end_of_row = std::numeric_limits<std::size_t>::max();

// True for the second and later bytes of a UTF-8 character, so counting the other bytes counts
// characters.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether rows C[c0...] read the same as P[p0...] over the shorter of the two runs.
bool runs_match(const std::vector<std::string>& p, std::size_t p0, const std::vector<Row>& c, std::size_t c0) {
    // The starts must not lie past their lists, or the unsigned subtractions wrap; line_shift
    // checks its index before each call.
    const std::size_t len = std::min(p.size() - p0, c.size() - c0);
    for (std::size_t k = 0; k < len; ++k) {
        if (c[c0 + k].first != p[p0 + k]) return false;
    }
    return true;
}

// A row moved by d: whether it is still a current row, and where it sticks when it is not.
struct Moved {
    long row = 0;
    bool below = false, above = false;
    bool inside() const { return !below && !above; }
};
Moved move_row(std::size_t row, long d, std::size_t n) {
    // Signed, so that a row pushed under the bottom shows as negative.
    const long r = static_cast<long>(row) + d;
    return {r, r < 0, r >= static_cast<long>(n)};
}

// A character point that leaves the view sticks to the end of the bottom row or the start of the top row.
Point move_point(const Point& p, long d, std::size_t n, bool& inside) {
    const Moved m = move_row(p.row, d, n);
    inside = m.inside();
    if (m.below) return {0, end_of_row};
    // Needs n to be at least 1. That holds because line_shift gives no shift other than 0 when
    // there are no current rows.
    if (m.above) return {n - 1, 0};
    return {static_cast<std::size_t>(m.row), p.chr};
}

std::optional<CharSel> move_chars(const CharSel& sel, long d, std::size_t n) {
    bool a_in = false, h_in = false;
    CharSel out{move_point(sel.anchor, d, n, a_in), move_point(sel.head, d, n, h_in)};
    // One end still in view keeps the selection, with the other end stuck to the edge.
    if (!a_in && !h_in) return std::nullopt;
    return out;
}

std::optional<std::pair<std::size_t, std::size_t>> move_rows(std::pair<std::size_t, std::size_t> rows, long d,
                                                             std::size_t n) {
    const Moved a = move_row(rows.first, d, n), h = move_row(rows.second, d, n);
    // Likewise for whole rows: with 10 rows, a selection of 7 to 9 moved by 2 becomes 9 to 9, and
    // moved by 3 it is gone.
    if (!a.inside() && !h.inside()) return std::nullopt;
    auto clamp = [n](const Moved& m) -> std::size_t {
        if (m.below) return 0;
        if (m.above) return n - 1;
        return static_cast<std::size_t>(m.row);
    };
    return std::pair{clamp(a), clamp(h)};
}

std::vector<std::string> texts_of(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(row.first);
    return out;
}

}  // namespace

std::pair<Point, Point> CharSel::ordered() const {
    // The start is the end that is read first: the higher row number, or the smaller character
    // index within one row.
    const bool anchor_first = anchor.row > head.row || (anchor.row == head.row && anchor.chr <= head.chr);
    return anchor_first ? std::pair{anchor, head} : std::pair{head, anchor};
}

std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> CharSel::spans(
    const std::vector<std::size_t>& counts) const {
    const auto [start, end] = ordered();
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> out;
    // Counts down from the top row to the bottom one; testing before the decrement lets the
    // unsigned index reach row 0. From row 2, character 3 to row 0, character 4, with 6, 5 and 8
    // characters in rows 0 to 2, the spans are 3 to 8, 0 to 5 and 0 to 4.
    for (std::size_t r = start.row + 1; r-- > end.row;) {
        if (r >= counts.size()) continue;
        const std::size_t s = r == start.row ? std::min(start.chr, counts[r]) : 0;
        const std::size_t e = r == end.row ? std::min(end.chr, counts[r]) : counts[r];
        if (s < e) out.emplace_back(r, s, e);
    }
    return out;
}

std::optional<long> line_shift(const std::vector<std::string>& previous, const std::vector<Row>& current) {
    if (previous.empty()) return 0;
    if (current.empty()) return std::nullopt;
    const std::size_t n = current.size(), m = previous.size();
    // Tries the smallest shift first, so repeated texts settle on the nearest match. Remembered
    // rows c, b, a against current rows d, c, b match at 1: one new row came in at the bottom. The
    // second test covers rows that moved down.
    for (std::size_t j = 0; j < std::max(n, m); ++j) {
        if (j < n && runs_match(previous, 0, current, j)) return static_cast<long>(j);
        if (j > 0 && j < m && runs_match(previous, j, current, 0)) return -static_cast<long>(j);
    }
    return std::nullopt;
}

void follow_lines(ConsoleSelection& sel, const std::vector<Row>& current) {
    if (!sel.rows && !sel.chars && !sel.press) {
        // Forgotten while nothing is selected, so that a later selection starts from the rows of
        // its own time with a shift of 0.
        sel.seen_rows.clear();
        return;
    }
    const auto d = line_shift(sel.seen_rows, current);
    if (!d) {
        // With no overlap between the old and new rows, the selected text cannot be located any
        // more.
        sel.clear();
        return;
    }
    if (*d != 0) {
        const std::size_t n = current.size();
        if (sel.rows) sel.rows = move_rows(*sel.rows, *d, n);
        if (sel.chars) sel.chars = move_chars(*sel.chars, *d, n);
        if (sel.press) {
            bool inside = false;
            // A press is kept even when its row leaves the view; it sticks to the edge, and inside
            // is ignored.
            sel.press = move_point(*sel.press, *d, n, inside);
        }
    }
    // The texts are copied only when they differ, which spares the allocations when the rows stand
    // still.
    const bool same = sel.seen_rows.size() == current.size() &&
                      std::equal(current.begin(), current.end(), sel.seen_rows.begin(),
                                 [](const Row& r, const std::string& s) { return r.first == s; });
    if (!same) sel.seen_rows = texts_of(current);
}

std::size_t char_count(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continuation(c); }));
}

std::string_view char_prefix(std::string_view text, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation(text[i])) continue;
        // Stops at the first byte of character n, so the cut never splits a character. For "aéb"
        // and n = 2 the prefix is "aé", 3 bytes.
        if (seen++ == n) return text.substr(0, i);
    }
    return text;
}

std::size_t char_index_at(std::string_view text, float x, const Measure& measure) {
    const std::size_t count = char_count(text);
    float before = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float through = measure(char_prefix(text, i + 1));
        // The left half of a character gives the index before it, the right half the one after.
        // With characters 6 px wide, x = 8 lies left of the second one's middle at 9 and gives 1.
        if (x < (before + through) / 2.0f) return i;
        before = through;
    }
    return count;
}

std::vector<std::size_t> line_char_counts(const std::vector<Row>& rows) {
    std::vector<std::size_t> out;
    out.reserve(rows.size());
    for (const auto& row : rows) out.push_back(char_count(row.first));
    return out;
}

std::vector<kemu::graphics::Rect> chat_selection_fills(const std::vector<Row>& rows, const ConsoleSelection& sel,
                                                       const Measure& measure) {
    std::vector<kemu::graphics::Rect> out;
    // Uses the stored rows without a shift, so follow_lines must have run on these same rows
    // first.
    if (sel.rows) {
        const auto [a, h] = *sel.rows;
        const std::size_t low = std::min(a, h), high = std::max(a, h);
        for (std::size_t r = low; r <= high && r < rows.size(); ++r) out.push_back(rows[r].second);
    }
    if (sel.chars) {
        for (const auto& [r, s, t] : sel.chars->spans(line_char_counts(rows))) {
            const auto& [text, rect] = rows[r];
            const float from = measure(char_prefix(text, s));
            const float to = measure(char_prefix(text, t));
            out.push_back({rect.x + from, rect.y, std::max(1.0f, to - from), rect.h});
        }
    }
    return out;
}

std::optional<std::string> char_selection_text(const ConsoleSelection& sel, const std::vector<Row>& rows) {
    if (!sel.chars) return std::nullopt;
    const auto d = line_shift(sel.seen_rows, rows);
    if (!d) return std::nullopt;
    // Moves a copy; the stored selection and its seen_rows stay as they are.
    const auto moved = *d == 0 ? sel.chars : move_chars(*sel.chars, *d, rows.size());
    if (!moved) return std::nullopt;
    const auto spans = moved->spans(line_char_counts(rows));
    if (spans.empty()) return std::nullopt;
    std::string out;
    for (const auto& [r, s, t] : spans) {
        const std::string_view text = rows[r].first;
        // The spans count characters while substr takes bytes, so both ends are converted through
        // char_prefix.
        const auto head = char_prefix(text, s).size();
        if (!out.empty()) out += '\n';
        out += text.substr(head, char_prefix(text, t).size() - head);
    }
    return out;
}

std::optional<std::string> row_selection_text(const ConsoleSelection& sel, const std::vector<Row>& rows) {
    if (rows.empty()) return std::nullopt;
    // Starts out as the whole view, which is also what is returned when no rows are selected or
    // the selected ones are gone.
    std::size_t low = 0, high = rows.size() - 1;
    if (sel.rows) {
        if (const auto d = line_shift(sel.seen_rows, rows)) {
            // Runs for a shift of 0 too, because its clamping keeps both indexes within the
            // current rows.
            if (const auto moved = move_rows(*sel.rows, *d, rows.size())) {
                low = std::min(moved->first, moved->second);
                high = std::max(moved->first, moved->second);
            }
        }
    }
    std::string out;
    for (std::size_t r = high + 1; r-- > low;) {
        if (r != high) out += '\n';
        out += rows[r].first;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace vandel::chat_model::console
