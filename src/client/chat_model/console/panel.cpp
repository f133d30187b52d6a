/*
 * Turns a chat history into positioned rows and scroll numbers, and turns wheel turns and thumb
 * drags back into scroll offsets. layout_lines wraps the entries into the memo history.wrapped,
 * which it updates although the history arrives const, then applies the tab's scroll and collects
 * the visible rows from the bottom up. Offsets count rows up from the newest one, while the scroll
 * bar counts from the oldest, so scroll_triple and thumb_scroll_offset both reverse the direction.
 * The row, meta, span and colour lists of the result run in parallel.
 */
#include "client/chat_model/console/panel.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "client/chat_model/console/console_key.hpp"
#include "client/chat_model/tabs/text_runs.hpp"
#include "ui/layout.hpp"
#include "ui/scale.hpp"
#include "ui/text.hpp"
#include "ui/widgets/text_area.hpp"

namespace vandel::chat_model::console {

namespace {

// Applies the sRGB curve, linear near black and a power above that. The clamp comes first, so
// values over 1 give 255; a linear 0.5 gives 188.
std::uint8_t channel_byte(float linear) {
    const float c = std::clamp(linear, 0.0f, 1.0f);
    const float encoded = c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::clamp(std::round(encoded * 255.0f), 0.0f, 255.0f));
}

// The toolkit's wrap keeps words whole, so a word wider than the console would run out of it: its row is
// broken by characters, as the text areas break one, and each piece keeps its part of the row's span.
void break_wide_rows(WrappedEntry& w, float width, float px, const kemu::ui::text::TextMetrics& metrics) {
    const auto measure = [&](std::string_view text) { return metrics.measure(text, px); };
    if (std::ranges::none_of(w.rows, [&](const std::string& row) { return measure(row) > width; })) return;
    std::vector<std::string> rows;
    std::vector<RowSpan> spans;
    for (std::size_t r = 0; r < w.rows.size(); ++r) {
        const std::string& row = w.rows[r];
        // A row without a span entry counts as having no highlight, so both new lists grow
        // together.
        const RowSpan span = r < w.spans.size() ? w.spans[r] : RowSpan{};
        if (measure(row) <= width) {
            rows.push_back(row);
            spans.push_back(span);
            continue;
        }
        for (const auto& [from, to] : kemu::ui::widgets::text_area::wrap_rows(row, measure, width)) {
            rows.push_back(row.substr(from, to - from));
            RowSpan part;
            // Keeps the overlap of the span with this piece, counted from the piece's own start. A
            // span of 0 to 12 over pieces 0 to 8 and 8 to 16 becomes 0 to 8 in the first and 0 to
            // 4 in the second.
            if (span && std::max(span->first, from) < std::min(span->second, to)) {
                part = std::pair{std::max(span->first, from) - from, std::min(span->second, to) - from};
            }
            spans.push_back(part);
        }
    }
    // Replaced only after the loop, which still reads the old rows and spans by reference.
    w.rows = std::move(rows);
    w.spans = std::move(spans);
}

}  // namespace

std::uint32_t packed_srgb8(const kemu::graphics::Color& c) {
    const auto alpha = static_cast<std::uint8_t>(std::clamp(std::round(c.a * 255.0f), 0.0f, 255.0f));
    // Opaque red, for instance, packs to 0xFF0000FF.
    return std::uint32_t{channel_byte(c.r)} | std::uint32_t{channel_byte(c.g)} << 8 |
           std::uint32_t{channel_byte(c.b)} << 16 | std::uint32_t{alpha} << 24;
}

std::vector<RowSpan> entry_name_spans(const ChatEntry& entry, bool show_timestamps, const std::vector<std::string>& lines) {
    std::vector<RowSpan> spans(lines.size());
    if (entry.speaker || lines.empty()) return spans;
    constexpr std::string_view head = "Loot of ";
    const std::string text = tabs::wrap_normalized(entry.text);
    if (text.size() < head.size() || !text.starts_with(head)) return spans;
    // The search starts behind the head and needs a space after the colon, so a colon inside the
    // name without one does not end it.
    const auto colon = text.find(": ", head.size());
    if (colon == std::string::npos) return spans;
    // The time stamp ("hh:mm ") shifts the head right by what it adds to the normalised line.
    const std::string shown = tabs::wrap_normalized(history::entry_line(entry, show_timestamps));
    const std::size_t p = shown.size() > text.size() ? shown.size() - text.size() : 0;
    // The name's length in bytes; the 1 added below takes in the colon. For "Loot of Rat: gold"
    // the colon is at 11, so g is 3 and the span is 0 to 12, or 6 to 18 behind a six-byte time
    // stamp.
    const std::size_t g = colon - head.size();
    return tabs::span_per_row(lines, {p, p + head.size() + 1 + g}, 0);
}

std::optional<std::tuple<std::size_t, std::size_t, std::size_t>> scroll_triple(const ChatLines& lines) {
    if (!lines.present) return std::nullopt;
    // With 10 rows shown of 25, max_scroll is 15: offset 0 gives (15, 10, 25) and offset 15 gives
    // (0, 10, 25). The subtraction is unsigned and relies on scroll not exceeding max_scroll,
    // which layout_lines ensures.
    return std::tuple{lines.max_scroll - lines.scroll, lines.rows, lines.rows + lines.max_scroll};
}

ChatLines layout_lines(const ChatHistory& history, const TabScroll& scroll, tabs::ChatTab tab,
                       const kemu::graphics::Rect& console, float reserved, bool show_timestamps,
                       const kemu::ui::text::TextMetrics& metrics) {
    // 1. Geometry: the rows that fit under the reserved strip.
    const float text_h = std::max(console.h - 30.0f - reserved, 0.0f);
    const float pitch = row_height();
    const auto rows = static_cast<std::size_t>(std::floor(text_h / pitch));
    // The empty result has present false, so scroll_triple reports no scroll bar.
    if (rows == 0) return {};
    const float px = kemu::ui::scale::TextSize{10}.px();
    // A console narrower than its margins still wraps (one character a row), never at a width of zero or less.
    const float wrap_w = std::max(std::max(console.w - 12.0f, 0.0f) - 9.0f, 1.0f);
    const float left = console.x + 6.0f, bottom = console.y + reserved + text_h;

    // 2. Every entry's rows: kept from earlier frames, wrapped again only for entries that are new or were
    //    wrapped for another width, text size or time stamp setting.
    const auto& entries = history.entries;
    auto& wrapped = history.wrapped;
    // The memo is matched to the entries by index, and only the sizes are compared. A change that
    // leaves the count the same must therefore move the memo along with the entries.
    if (wrapped.size() != entries.size()) wrapped.assign(entries.size(), {});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        WrappedEntry& w = wrapped[i];
        if (w.made_for(wrap_w, px, show_timestamps)) continue;
        w.rows = metrics.wrap(history::entry_line(entries[i], show_timestamps), px, wrap_w);
        // The spans are worked out on the rows as wrapped by words; break_wide_rows then cuts rows
        // and spans together, so this order matters.
        w.spans = entry_name_spans(entries[i], show_timestamps, w.rows);
        break_wide_rows(w, wrap_w, px, metrics);
        w.width = wrap_w;
        w.px = px;
        w.timestamps = show_timestamps;
    }
    // Entries newest first, k = 0 the newest.
    const auto newest = [&](std::size_t k) -> std::size_t { return entries.size() - 1 - k; };
    std::size_t total = 0;
    for (const WrappedEntry& w : wrapped) total += w.rows.size();

    // 3. Scroll: offset 0 follows the newest line; a scrolled view moves up by the lines that arrived since.
    ChatLines out;
    out.present = true;
    out.line_height = pitch;
    out.tab = tab;
    out.rows = rows;
    out.total = total;
    out.max_scroll = out.total > rows ? out.total - rows : 0;
    out.pushed_at_layout = history.pushed;
    if (scroll.offset != 0) {
        // A push counter lower than the remembered one counts as nothing arrived, where the
        // unsigned subtraction would wrap to a huge number.
        const std::uint64_t since = history.pushed >= scroll.pushed_at ? history.pushed - scroll.pushed_at : 0;
        const auto arrived_entries = static_cast<std::size_t>(std::min<std::uint64_t>(entries.size(), since));
        std::size_t arrived = 0;
        // The counter counts entries but the offset counts rows. At offset 5, two new entries of 3
        // and 1 rows move the view to 9, capped at max_scroll.
        for (std::size_t k = 0; k < arrived_entries; ++k) arrived += wrapped[newest(k)].rows.size();
        out.scroll = std::min(scroll.offset + arrived, out.max_scroll);
    }
    out.top_line = out.scroll;

    // 4. The visible rows, from the bottom up: each entry's rows last row first, past the scrolled-off ones.
    std::size_t skip = out.scroll;
    for (std::size_t k = 0; k < entries.size() && out.visible.size() < rows; ++k) {
        const WrappedEntry& w = wrapped[newest(k)];
        // Entries wholly below the view use up skip. The first one that reaches into it starts
        // above its hidden rows: with 4 rows and a skip of 1, the row at index 2 comes first.
        if (skip >= w.rows.size()) {
            skip -= w.rows.size();
            continue;
        }
        const ChatEntry& entry = entries[newest(k)];
        const std::uint32_t colour = packed_srgb8(entry.color);
        for (std::size_t j = w.rows.size() - skip; j-- > 0 && out.visible.size() < rows;) {
            const float y = bottom - static_cast<float>(out.visible.size() + 1) * pitch;
            out.visible.emplace_back(w.rows[j], kemu::ui::layout::physical({left, y, console.w - 12.0f, pitch}, 1.0f));
            out.meta.push_back({entry.text, entry.speaker});
            out.spans.push_back(w.spans[j]);
            out.colours.push_back(colour);
        }
        skip = 0;
    }
    out.clip = kemu::ui::layout::physical(
        {left, bottom - static_cast<float>(rows) * pitch, console.w - 12.0f, static_cast<float>(rows) * pitch}, 1.0f);
    return out;
}

std::size_t chat_wheel_offset(const ChatLines& lines, float amount) {
    if (!std::isfinite(amount)) return lines.scroll;
    // Bounds the turn so that the conversion to an integer below cannot overflow.
    amount = std::clamp(amount, -1e6f, 1e6f);
    const float per_notch = lines.line_height > 0.0f ? std::max(1.0f, std::round(14.0f / lines.line_height)) : 1.0f;
    auto steps = static_cast<long long>(std::round(per_notch * amount));
    // A small turn such as 0.3 of a notch rounds to 0 and would otherwise do nothing. A positive
    // amount scrolls towards older rows.
    if (steps == 0 && amount != 0.0f) steps = amount > 0.0f ? 1 : -1;
    // Signed, so a turn below 0 is clamped to 0 and does not wrap around.
    const long long next = static_cast<long long>(lines.scroll) + steps;
    return static_cast<std::size_t>(std::clamp<long long>(next, 0, static_cast<long long>(lines.max_scroll)));
}

kemu::graphics::Rect scrollbar_strip(const kemu::graphics::Rect& history) {
    constexpr float width = 6.0f;
    return {history.x + history.w - width, history.y, width, history.h};
}

bool on_thumb_strip(const ConsoleScrollbar& bar, float x, float y) {
    constexpr float grip = 9.0f;
    const float right = bar.track_left + bar.track_width;
    return bar.shown && right - grip <= x && x <= right && bar.track_top <= y && y <= bar.track_top + bar.track_height;
}

std::optional<std::size_t> thumb_scroll_offset(const ConsoleScrollbar& bar, float y) {
    const float h = bar.track_height;
    if (!bar.shown || !(h > 0.0f) || bar.visible == 0) return std::nullopt;
    // The height all rows would take at the track's scale. For a 100 px track with 10 of 40 rows
    // visible it is 400, so the thumb is 25 px high.
    const float content = static_cast<float>(bar.total) * h / static_cast<float>(bar.visible);
    const float overflow = content - h;
    if (!(overflow > 0.0f)) return std::nullopt;
    const float thumb = std::max(12.0f, h * h / content);
    // Centres the thumb on y. In that example, y 50 px below the track's top gives 37.5 / 75, or
    // 0.5, and a max_offset of 30 then yields offset 15. The lower bound of 1 keeps the divisor
    // positive when the thumb fills the track.
    const float position = std::clamp((y - bar.track_top - thumb / 2.0f) / std::max(h - thumb, 1.0f), 0.0f, 1.0f);
    const float fraction = std::min(overflow * position / std::max(overflow, 1.0f), 1.0f);
    return static_cast<std::size_t>(std::lround((1.0f - fraction) * static_cast<float>(bar.max_offset)));
}

}  // namespace vandel::chat_model::console
