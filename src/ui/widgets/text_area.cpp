/*
 * Shows and edits text of several lines in one of two modes. Without app_edit the widget keeps
 * caret and scroll itself: event() applies the input to a copy of the text, finish_edit() stores
 * the result and calls on_edit, and paint_own() draws unwrapped lines from `first` on. With
 * app_edit the caret, selection and first row come from the application, paint_wrapped() folds the
 * text to the box width, and a left click only sends a message. Positions are byte offsets into
 * the whole text, made relative to a row for painting. paint_own() also refreshes `rows`, which
 * scrolling in event() relies on.
 */
#include "ui/widgets/text_area.hpp"

#include <algorithm>
#include <cmath>

#include "base/numeric.hpp"
#include "ui/layout.hpp"
#include "ui/paint.hpp"
#include "ui/widgets/picture.hpp"
#include "ui/text.hpp"
#include "ui/widgets/field/field.hpp"
#include "ui/widgets/scrollbar.hpp"

namespace kemu::ui::widgets::text_area {

namespace {

constexpr std::size_t TOKEN_TEXT = 94, TOKEN_PLACEHOLDER = 93;
constexpr scale::TextSize TEXT_SIZE{10};
constexpr float TEXT_LEFT = 6.0f, TEXT_TOP = 5.0f, TEXT_WIDTH_LESS = 21.0f;

using field::cursor::clamp_offset;
using field::cursor::next_boundary;

// The strip along the right edge, inside the box's ring, that shows which rows are in view.
void paint_rows_bar(paint::PaintCx& cx, const graphics::Rect& r, std::size_t first, std::size_t shown,
                    std::size_t total) {
    scrollbar::paint_scrollbar(cx, {r.x + r.w - 7.0f, r.y + 1.0f, 6.0f, std::max(r.h - 2.0f, 0.0f)}, first, shown,
                               total);
}

// The lines between line feeds as [start, end) bytes, with the final empty line after a trailing line feed.
std::vector<Row> split_lines(std::string_view text) {
    std::vector<Row> lines;
    std::size_t start = 0;
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', start)) {
        lines.emplace_back(start, lf);
        start = lf + 1;
    }
    lines.emplace_back(start, text.size());
    return lines;
}

// The part of [lo, hi) inside the row, relative to the row's start.
std::optional<field::Selection> selection_in(const Row& row, std::optional<field::Selection> selection) {
    if (!selection) return std::nullopt;
    const std::size_t lo = std::max(selection->first, row.first), hi = std::min(selection->second, row.second);
    if (lo >= hi) return std::nullopt;
    return field::Selection{lo - row.first, hi - row.first};
}

}  // namespace

// Fills each row greedily and breaks after its last space, or before the character that no longer
// fits when it has none. At one unit a character and a width of 5, "ab cdef" becomes [0, 3) and
// [3, 7), and "abcdefg" becomes [0, 5) and [5, 7). The space stays at the end of its row, so the
// rows of one line leave no byte out between them.
std::vector<Row> wrap_rows(std::string_view text, const std::function<float(std::string_view)>& measure,
                           float max_width) {
    std::vector<Row> rows;
    for (const auto& [line_start, line_end] : split_lines(text)) {
        const std::string_view line = text.substr(line_start, line_end - line_start);
        std::size_t c = 0;  // the row's start
        std::size_t after_space = 0;  // just past the row's last space; 0 while it has none
        for (std::size_t f = 0; f < line.size();) {
            const std::size_t e = next_boundary(line, f);
            if (line[f] == ' ') {
                after_space = e;
            } else if (f > c && measure(line.substr(c, e - c)) > max_width) {
                const std::size_t end = after_space > c ? after_space : f;
                rows.emplace_back(line_start + c, line_start + end);
                c = end;
                after_space = 0;
            }
            f = e;
        }
        rows.emplace_back(line_start + c, line_end);
    }
    return rows;
}

std::size_t cursor_row(const std::vector<Row>& rows, std::size_t offset) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // An offset where two wrapped rows meet belongs to the later one: with [0, 3) and [3, 7),
        // offset 3 is in row 1.
        if (rows[i].first <= offset) found = i;
    }
    return found;
}

std::size_t rows_for_height(float h) {
    return std::max<std::size_t>(1, base::saturating_cast<std::size_t>(std::floor((h - 2.0f) / ROW_PITCH)));
}

// ---- AreaWidget

std::uint8_t AreaWidget::bind(AppRef app) {
    bool changed = false;
    if (app_edit) changed = app_edit->caret.eval(app);
    // text.eval() stands first so that it runs even when the caret has changed; the other way
    // round, || would skip it.
    changed = text.eval(app) || changed;
    return changed ? bind::REPAINT : bind::UNCHANGED;
}

void AreaWidget::follow_caret(std::string_view t) {
    const std::size_t caret = edit.cursor(t);
    const auto line = static_cast<std::size_t>(std::count(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(caret), '\n'));
    if (line < first) first = line;
    else if (rows != UNLIMITED_ROWS && line >= first + rows) first = line - rows + 1;
}

void AreaWidget::paint(paint::PaintCx& cx, const graphics::Rect& r) {
    if (app_edit) paint_wrapped(cx, r);
    else paint_own(cx, r);
}

void AreaWidget::paint_own(paint::PaintCx& cx, const graphics::Rect& r) {
    const std::string& t = text.get();
    const bool focused = cx.interaction.focused;
    field::paint_field_box(cx, r, focused ? 1 : 0);

    // The lines that fit the laid-out height; a resize that changed them brings the caret back into view.
    const std::size_t fit = rows_for_height(r.h);
    if (fit != rows) {
        rows = fit;
        if (focused) follow_caret(t);
    }
    const std::vector<Row> lines = split_lines(t);
    const std::size_t n = lines.size();
    // Holds the view to the last full page without touching `first`: 10 lines with room for 4
    // start at index 6 at the latest.
    const std::size_t shown_first = std::min(first, n > fit ? n - fit : 0);
    const std::size_t caret = edit.cursor(t);
    const auto selection = edit.selection(t);

    cx.canvas.push_clip(layout::physical(r, cx.scale));
    if (t.empty()) {
        if (placeholder) cx.text(*placeholder, TEXT_SIZE, false, cx.theme[TOKEN_PLACEHOLDER], r.x + TEXT_LEFT, r.y + TEXT_TOP);
    } else {
        const float max_w = r.w - TEXT_WIDTH_LESS;
        for (std::size_t i = shown_first; i < n && i < shown_first + fit; ++i) {
            const Row& line = lines[i];
            const std::string_view text_of_line = std::string_view(t).substr(line.first, line.second - line.first);
            const float y = r.y + TEXT_TOP + static_cast<float>(i - shown_first) * ROW_PITCH;
            const auto part = selection_in(line, selection);
            // The end counts too, so the caret can stand after the last character; the line feed
            // between lines keeps an offset from matching two of them.
            const bool caret_here = focused && line.first <= caret && caret <= line.second;
            // Caret and selection offsets count bytes of the full line, so such a line is drawn
            // uncut and the clip trims it; other lines that are too wide are shortened.
            if (caret_here || part || cx.metrics.measure(text_of_line, TEXT_SIZE.px()) <= max_w) {
                field::paint_edit_line(cx, text_of_line, part, caret_here, caret_here ? caret - line.first : 0,
                                       r.x + TEXT_LEFT, y, TEXT_SIZE, cx.theme[TOKEN_TEXT]);
            } else {
                cx.text_str(cx.metrics.truncate(text_of_line, TEXT_SIZE, max_w).text, TEXT_SIZE, false,
                            cx.theme[TOKEN_TEXT], r.x + TEXT_LEFT, y);
            }
        }
    }
    cx.canvas.pop_clip();
    paint_rows_bar(cx, r, shown_first, fit, n);
}

void AreaWidget::paint_wrapped(paint::PaintCx& cx, const graphics::Rect& r) {
    const std::string& t = text.get();
    const AppEdit::Caret& source = app_edit->caret.get();
    field::paint_field_box(cx, r, source.ends ? 1 : 0);

    const float px = TEXT_SIZE.px();
    const auto rows_of_text =
        wrap_rows(t, [&](std::string_view s) { return cx.metrics.measure(s, px); }, r.w - TEXT_WIDTH_LESS);
    const std::size_t n = rows_of_text.size();
    const std::size_t fit = rows_for_height(r.h);
    const std::size_t shown_first = std::min(source.first_row, n > fit ? n - fit : 0);

    std::optional<field::Selection> selection;
    std::optional<std::size_t> caret_row;
    std::size_t caret = 0;
    if (source.ends) {
        const std::size_t other = clamp_offset(t, source.ends->first);
        caret = clamp_offset(t, source.ends->second);
        // The ends may come in either order: 9 and 4 select [4, 9) with the caret at 4, and equal
        // ends select nothing.
        if (other != caret) selection = field::Selection{std::min(other, caret), std::max(other, caret)};
        caret_row = cursor_row(rows_of_text, caret);
    }

    cx.canvas.push_clip(layout::physical(r, cx.scale));
    for (std::size_t k = 0; k < fit && shown_first + k < n; ++k) {
        const std::size_t i = shown_first + k;
        const Row& row = rows_of_text[i];
        const bool caret_here = caret_row == i;
        // Clamped first, because on a row after the caret the unsigned subtraction would wrap
        // round.
        const std::size_t at = std::clamp(caret, row.first, row.second) - row.first;
        field::paint_edit_line(cx, std::string_view(t).substr(row.first, row.second - row.first),
                               selection_in(row, selection), caret_here, at, r.x + TEXT_LEFT,
                               r.y + TEXT_TOP + static_cast<float>(k) * ROW_PITCH, TEXT_SIZE, cx.theme[TOKEN_TEXT]);
    }
    cx.canvas.pop_clip();
    paint_rows_bar(cx, r, shown_first, fit, n);
}

std::optional<Msg> AreaWidget::finish_edit(std::string next) {
    if (next == text.get()) return std::nullopt;
    text.set_cached(next);
    follow_caret(next);
    return on_edit ? on_edit(next) : std::nullopt;
}

std::optional<Msg> AreaWidget::event(const input::WidgetEvent& e) {
    using E = input::WidgetEvent;
    if (app_edit) {
        if (picture::is_left_click(e)) return app_edit->click;
        return std::nullopt;
    }
    std::string copy = text.get();
    if (const auto* wheel = std::get_if<E::Wheel>(&e.value)) {
        auto lines = split_lines(copy).size();
        if (lines > 1 && !copy.empty() && copy.back() == '\n') --lines;
        // Taking the smaller of the two keeps the subtraction from going below zero: 10 lines in 4
        // rows give 6, 3 lines give 0.
        const std::size_t maximum = lines - std::min(rows, lines);
        if (wheel->dy > 0) first = first > 0 ? first - 1 : 0;
        else first = first + 1;
        first = std::min(first, maximum);
        return std::nullopt;
    }
    if (const auto* key = std::get_if<E::Key>(&e.value)) {
        auto outcome = edit.handle_key(copy, key->key, {key->ctrl, key->shift, key->alt});
        if (outcome.kind == field::cursor::KeyOutcome::NotHandled) return std::nullopt;
        if (outcome.kind == field::cursor::KeyOutcome::Copied) copied = std::move(outcome.copied);
        // Needed here as well, because finish_edit() returns early when a key moved the caret but
        // left the text alone.
        follow_caret(copy);
        return finish_edit(std::move(copy));
    }
    if (const auto* typed = std::get_if<E::Char>(&e.value)) {
        edit.type_char(copy, typed->c);
        return finish_edit(std::move(copy));
    }
    if (std::holds_alternative<E::Submit>(e.value)) {
        edit.handle_key(copy, platform::Key::Enter, {});
        return finish_edit(std::move(copy));
    }
    if (const auto* paste = std::get_if<E::Paste>(&e.value)) {
        edit.handle_key(copy, platform::Key::V, {true, false, false}, paste->text);
        follow_caret(copy);
        return finish_edit(std::move(copy));
    }
    return std::nullopt;
}

// ---- TextArea

tree::Element TextArea::into() && {
    // Gives scrolling a row count before the first paint. It has to come before the next line
    // moves common and widget away.
    if (common.layout.height.tag == layout::Size::Tag::Fixed) widget.rows = rows_for_height(common.layout.height.value);
    return tree::Element(std::move(common), std::make_unique<AreaWidget>(std::move(widget)));
}

}  // namespace kemu::ui::widgets::text_area
