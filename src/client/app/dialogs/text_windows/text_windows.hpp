#pragma once
// The server's text windows (books, letters, signs and house lists): one active window takes the keys, the
// others wait, newest last. Opening folds a repeated text into its open window, and at most 16 windows are
// kept, never dropping one the player writes in. The queue is plain data; its feature (text_windows_feature.hpp)
// sends, shows and routes keys to it. UI thread.

#include <cstdint>
#include <functional>
#include <string_view>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/app/dialogs/text_windows/text_window.hpp"
#include "ui/widgets/field/cursor.hpp"

namespace vandel::app::dialogs::text_windows {

// What the world update hands over for one window.
struct TextWindowRequest {
    std::uint32_t window_id = 0;
    std::uint16_t item = 0;
    std::string writer, date;
    bool writable = false;
    std::uint16_t max_length = 0;
    bool list = false;
    std::uint8_t list_kind = 0;
    std::string text;
};

struct TextWindowUi {
    kemu::ui::widgets::field::cursor::TextField editor;
    std::string writer, date;
    std::string text;           // being edited
    std::string received_text;  // as the server sent it; recognises a repeated request
    std::size_t scroll = 0, row_count = 0, visible_rows = 0;
    std::uint64_t key = 0;      // unique among the open windows; names the root
    std::uint32_t window_id = 0;
    bool is_list = false;
    std::uint8_t list_kind = 0;
    std::uint16_t item = 0;
    bool writable = false;
    bool follow_caret = false;
    std::uint8_t cascade = 0;

    TextWindowFacts facts() const { return {is_list, item, writer, date, text, writable}; }
};

inline constexpr std::size_t max_text_windows = 16;
// The notice of a text refused because every open window holds the player's writing.
inline constexpr std::string_view too_many_text_windows = "Too many texts are open. Save or close one to read another.";

struct TextWindows {
    std::optional<TextWindowUi> active;
    std::vector<TextWindowUi> waiting;  // the most recently displaced last
    std::uint8_t cascade = 0;
    // The keys of the open roots, by window key.
    std::vector<std::pair<std::uint64_t, TextKey>> root_keys;

    // A new window becomes active, the active one waits; a repeat of an open window (same item, text and
    // writability) brings that window to the front instead, a writable one taking the new window id. With
    // 16 windows open the oldest read-only one is dropped; false (nothing changes) when all 16 hold the
    // player's writing.
    bool open(TextWindowRequest request);
    // The active window goes; the window displaced last becomes active.
    void close_active();
    // Takes the window with `key` out (the active one is replaced by the window displaced last).
    std::optional<TextWindowUi> take(std::uint64_t key);
    // The waiting window with `key` becomes active; the active one waits at the end.
    void focus(std::uint64_t key);
    // Waiting windows first, the active one last: the order their roots are stacked in.
    std::vector<const TextWindowUi*> in_stack_order() const;
    std::vector<TextWindowUi*> in_stack_order();
};

// Moves the first shown row by `rows` (down for positive), within row 0 and the last full view; the caret
// is no longer followed until the next edit.
void scroll_text_window(TextWindowUi& window, std::int64_t rows);

// Scrolls a window's rows so that the caret stays in view after an edit (10 rows shown, 267 px wide at text
// size 10, measured by `measure`).
void settle_text_window(TextWindowUi& window, const std::function<float(std::string_view)>& measure);

}  // namespace vandel::app::dialogs::text_windows
