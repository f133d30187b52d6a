#pragma once
// The console's histories and the lines the UI host lays out from them each frame for the console panel to
// draw: which history a tab shows, the rows that fit, newest at the bottom, and a scrolled view that stays
// still while new lines arrive.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/chat_model/history.hpp"
#include "client/chat_model/tabs/tab.hpp"
#include "graphics/color.hpp"

namespace kemu::ui::text {
class TextMetrics;
}

namespace vandel::chat_model::console {

using history::ChatEntry;
using history::ChatHistory;
using history::RowSpan;
using history::WrappedEntry;

// Per row: the text of the entry it comes from and that entry's speaker (the console line menu reads them).
struct ChatLineMeta {
    std::string text;
    std::optional<std::string> speaker;
};

struct ChatLines {
    bool present = false;
    std::size_t top_line = 0;
    std::size_t rows = 0;
    std::size_t total = 0;
    // The visible rows, bottom (newest) first, each with its rectangle in physical pixels.
    std::vector<std::pair<std::string, kemu::graphics::Rect>> visible;
    std::vector<ChatLineMeta> meta;
    // The loot head highlighted in each visible row, same order.
    std::vector<RowSpan> spans;
    // 8-bit sRGB, red in the low byte, then green, blue, alpha.
    std::vector<std::uint32_t> colours;
    kemu::graphics::Rect clip;
    std::size_t scroll = 0;
    std::size_t max_scroll = 0;
    std::uint64_t pushed_at_layout = 0;
    float line_height = 12.0f;
    tabs::ChatTab tab{tabs::no_tab_kind, 0};
};

// What the console shows of one tab: its history and its scroll.
struct TabScroll {
    // Lines scrolled up from the newest; 0 follows the newest line.
    std::size_t offset = 0;
    // The history's pushed counter when the offset was set.
    std::uint64_t pushed_at = 0;
};

// The highlighted head of a loot line ("Loot of <name>:") cut into the entry's wrapped rows; talk lines (with
// a speaker) and other texts get no span on any row.
std::vector<RowSpan> entry_name_spans(const ChatEntry& entry, bool show_timestamps, const std::vector<std::string>& lines);

// The scroll bar's (first, visible, total) rows, none when no rows were laid out.
std::optional<std::tuple<std::size_t, std::size_t, std::size_t>> scroll_triple(const ChatLines& lines);

// Lays out the lines of `history` in the console rectangle (x, y, w, h): `reserved` px above the text, rows
// of 12 px, newest at the bottom. The wrap width never goes below 1 px, and a word wider than it is broken by
// characters, so that no row runs out of the console. Each entry's rows are kept in the history's memo and
// wrapped again only when the entry is new or the wrap changed.
ChatLines layout_lines(const ChatHistory& history, const TabScroll& scroll, tabs::ChatTab tab,
                       const kemu::graphics::Rect& console, float reserved, bool show_timestamps,
                       const kemu::ui::text::TextMetrics& metrics);

// The scroll offset after a wheel turn of `amount` notches over the rows: about 14 px of rows a notch, at
// least one row in the turn's direction, never past 0 or `max_offset`.
std::size_t chat_wheel_offset(const ChatLines& lines, float amount);

// The strip the history widget paints its scroll bar in: 6 px wide along the right edge of the widget's
// rectangle `history`, full height.
kemu::graphics::Rect scrollbar_strip(const kemu::graphics::Rect& history);

// The console's scrollbar as last drawn: the tab it belongs to, its track, and the lines it stands for.
struct ConsoleScrollbar {
    bool shown = false;
    tabs::ChatTab tab;
    float track_top = 0, track_height = 0;
    std::size_t visible = 0, total = 0;
    std::size_t max_offset = 0;   // the largest scroll offset
    std::uint64_t newest = 0;     // the history's pushed count when it was drawn
    // Where the track stands across: its left edge and its width, in window pixels.
    float track_left = 0, track_width = 0;
};

// Whether a press at (x, y) grips the thumb: it lies in the last 9 px of the track's width (a little wider
// than the painted strip, over the rows' right edge), between the track's top and bottom, edges included.
bool on_thumb_strip(const ConsoleScrollbar& bar, float x, float y);

// The scroll offset (lines up from the newest) for the thumb dragged to height `y`: the top of the track
// is the oldest line, the bottom the newest; the thumb is never shorter than 12 px. None when the bar is
// hidden or has nothing to scroll.
std::optional<std::size_t> thumb_scroll_offset(const ConsoleScrollbar& bar, float y);

// A linear colour as packed 8-bit sRGB (alpha stays linear).
std::uint32_t packed_srgb8(const kemu::graphics::Color& c);

}  // namespace vandel::chat_model::console
