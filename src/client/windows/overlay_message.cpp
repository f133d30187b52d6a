/*
 * Draws a timed screen message as centred, outlined lines that fade out at the end, with a leading
 * "Loot of <name>:" in a second colour. The drawing function derives the opacity from the
 * message's age, splits the text at line feeds, has the target wrap each piece, then queues the
 * rows from top to bottom. The loot range is found in whitespace-normalized text and then cut into
 * offsets for each row, which relies on the wrapped rows, joined by single spaces, spelling that
 * same text. Nothing is kept between calls.
 */
#include "client/windows/overlay_message.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "client/frame/overlay_target.hpp"

namespace vandel::windows::text {

namespace {

using Range = std::pair<std::size_t, std::size_t>;

// The fade takes the last 400 ms. A message lasting only 200 ms starts at half opacity.
constexpr float fade_ms = 400.0f;
constexpr std::string_view loot_prefix = "Loot of ";

// Matches ASCII whitespace only, so the bytes of a multi-byte UTF-8 character never count as a
// break.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The prefix "Loot of <name>:" as a byte range over the normalized text, when the name is not empty.
std::optional<Range> loot_highlight(const std::string& normalized) {
    if (normalized.size() <= loot_prefix.size() || !normalized.starts_with(loot_prefix)) return std::nullopt;
    // The search starts after the prefix and needs a space after the colon. In "Loot of a rat:
    // gold" the colon is at 13, so the range is 0 to 14, colon included.
    const auto colon = normalized.find(": ", loot_prefix.size());
    if (colon == std::string::npos || colon == loot_prefix.size()) return std::nullopt;
    return Range{0, colon + 1};
}

// Each row's share of a range over the rows joined with one separator between them.
std::vector<std::optional<Range>> span_per_row(const std::vector<std::string>& rows, Range range) {
    std::vector<std::optional<Range>> out;
    std::size_t offset = 0;
    for (const auto& row : rows) {
        // Clips the range to this row, then makes it relative to the row's start. For rows "Loot
        // of a" and "rat: gold" with range 0 to 14, the first gets 0 to 9 and the second, starting
        // at offset 10, gets 0 to 4.
        const std::size_t start = std::max(range.first, offset), end = std::min(range.second, offset + row.size());
        out.push_back(start < end ? std::optional<Range>{Range{start - offset, end - offset}} : std::nullopt);
        offset += row.size() + 1;
    }
    return out;
}

}  // namespace

// Joins the words with single spaces and drops whitespace at both ends; text of whitespace alone
// gives an empty string.
std::string wrap_normalized(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        if (i == start) break;
        if (!out.empty()) out += ' ';
        out.append(text.substr(start, i - start));
    }
    return out;
}

// Returns the height used and the number of lines, or two zeros when the message's time is over
// and nothing is queued.
std::pair<float, float> draw_overlay_message(frame::OverlayTarget& target, const chat::ScreenMessage& message,
                                             kemu::base::SteadyTime now, float x, float width, float y, float size,
                                             float max_width) {
    using kemu::graphics::Color;
    using kemu::graphics::FontStyle;
    // A clock reading before the message's start counts as age zero, so the time left never
    // exceeds the duration.
    const auto age = now < message.shown
                         ? std::int64_t{0}
                         : std::chrono::duration_cast<std::chrono::milliseconds>(now - message.shown).count();
    if (age >= std::int64_t{message.duration_ms}) return {0.0f, 0.0f};
    const float left = static_cast<float>(std::int64_t{message.duration_ms} - age);
    const float fade = left >= fade_ms ? 1.0f : left / fade_ms;
    if (fade <= 0.0f) return {0.0f, 0.0f};

    Color colour = message.colour;
    colour.a *= fade;
    Color highlight = Color::from_srgb8(204, 198, 182, 1.0f);
    highlight.a *= fade;
    const Color outline{0.0f, 0.0f, 0.0f, fade};
    const float line_height = target.text_line_height(size);
    // The floor of 1 keeps a zero or negative width from reaching the wrapper.
    const float wrap_width = std::max(std::min(max_width, width), 1.0f);

    // Lines: one per line-feed piece when empty, else the piece's wrapped rows; only the first piece may
    // carry the loot highlight.
    std::vector<std::pair<std::string, std::optional<Range>>> lines;
    std::size_t start = 0;
    for (bool first = true;; first = false) {
        const auto end = message.text.find('\n', start);
        // Without a further line feed `end` is npos, and substr cuts the oversized count at the
        // end of the text. After a trailing line feed the piece is empty and becomes a blank line.
        const std::string_view piece = std::string_view(message.text).substr(start, end - start);
        if (piece.empty()) {
            lines.emplace_back(std::string(), std::nullopt);
        } else {
            auto rows = target.wrap_styled(FontStyle::Regular, piece, size, wrap_width);
            std::vector<std::optional<Range>> spans(rows.size());
            if (first) {
                if (const auto range = loot_highlight(wrap_normalized(piece))) spans = span_per_row(rows, *range);
            }
            // Rows are moved out only here, after span_per_row has read their sizes.
            for (std::size_t i = 0; i < rows.size(); ++i) lines.emplace_back(std::move(rows[i]), spans[i]);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }

    static constexpr std::array<std::pair<float, float>, 8> around{
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& [line, span] = lines[i];
        // Blank lines queue nothing, but their index still counts, so the rows below keep their
        // distance.
        if (line.empty()) continue;
        const float w = target.measure_text_styled(FontStyle::Regular, line, size);
        // A row wider than the area overhangs equally on both sides.
        const float x0 = x + (width - w) / 2.0f, y0 = y + static_cast<float>(i) * line_height;
        for (const auto& [dx, dy] : around) target.queue_text(line, outline, x0 + dx, y0 + dy, size);
        if (!span) {
            target.queue_text(line, colour, x0, y0, size);
            continue;
        }
        const std::string_view text = line;
        const auto [a, b] = *span;
        const auto run = [&](std::size_t from, std::size_t to, const Color& c) {
            if (from >= to) return;
            // The offset is the width of everything before the run, measured from the line's
            // start, so the coloured parts line up with the outline queued for the whole line.
            const float offset = target.measure_text_styled(FontStyle::Regular, text.substr(0, from), size);
            target.queue_text(text.substr(from, to - from), c, x0 + offset, y0, size);
        };
        run(0, a, colour);
        run(a, b, highlight);
        run(b, text.size(), colour);
    }
    const float count = static_cast<float>(lines.size());
    return {count * line_height, count};
}

}  // namespace vandel::windows::text
