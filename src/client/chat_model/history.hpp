#pragma once
// One console tab's lines: the entries it keeps (the newest 200), how many were ever pushed, where the view of
// them is scrolled, and the rows the console last wrapped each entry into.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/color.hpp"

namespace vandel::chat_model::history {

// A tab keeps this many entries; older ones fall out.
inline constexpr std::size_t kHistoryLimit = 200;

struct LocalTime {
    std::uint8_t hour = 0, minute = 0;
};
// The wall clock's hour and minute in the local time zone, now.
LocalTime local_time_now();

struct ChatEntry {
    // The whole line as shown; a talk line already carries its speaker prefix.
    std::string text;
    // The talking player; none for server texts and the console's own lines.
    std::optional<std::string> speaker;
    kemu::graphics::Color color{1, 1, 1, 1};
    // Present for talk lines only.
    std::optional<std::uint8_t> mode;
    std::uint8_t hour = 0, minute = 0;

    // A line without speaker or mode, stamped with the local time now.
    static ChatEntry plain(std::string text, kemu::graphics::Color color);
    static ChatEntry talk(kemu::graphics::Color color, std::string text, std::string speaker, std::uint8_t mode);
};

// An entry as a line of text: "hh:mm text" with timestamps, else the text.
std::string entry_line(const ChatEntry& entry, bool show_timestamps);

// A highlighted byte span of one row.
using RowSpan = std::optional<std::pair<std::size_t, std::size_t>>;

// The rows the console wrapped an entry into, and what they were wrapped for. The console lays its rows out
// every frame; an entry is wrapped again only when it is new or the wrap width, the text size (text zoom) or
// the time stamps changed, so a steady frame costs the rows it shows, not the whole history.
struct WrappedEntry {
    float width = -1.0f;
    float px = 0.0f;
    bool timestamps = false;
    std::vector<std::string> rows;
    std::vector<RowSpan> spans;  // one per row

    bool made_for(float w, float size, bool stamps) const { return width == w && px == size && timestamps == stamps; }
};

struct ChatHistory {
    std::deque<ChatEntry> entries;  // oldest first
    // The console's rows of each entry, in step with `entries` (push keeps them so); a memo of what the
    // entries and the console's wrap give, filled while the rows are laid out.
    mutable std::deque<WrappedEntry> wrapped;
    // Entries ever pushed: it keeps counting while old ones fall out, and is 0 again only after a clear.
    std::uint64_t pushed = 0;
    // Wrapped rows the view is scrolled up from the newest line.
    std::size_t scroll = 0;
    // `pushed` when the view last set `scroll`: a scrolled-up view stays still while lines arrive.
    std::uint64_t scroll_mark = 0;

    // Appends and drops the oldest beyond the limit; unread marks are the caller's business.
    void push(ChatEntry entry);
};

}  // namespace vandel::chat_model::history
