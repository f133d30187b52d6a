#pragma once
// The window of one server text (a book, letter or sign, or a house access list): its header rows and title,
// the key its root is built from, and the root itself. The text, caret and scroll are bound, never in the
// key, so typing never rebuilds or moves the window. UI thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/strings.hpp"

namespace vandel::app::dialogs::text_windows {

// What the header and title are made from.
struct TextWindowFacts {
    bool list = false;
    std::uint16_t item = 0;
    std::string_view writer, date, text;
    bool editable = false;
};

// Row kinds: plain, the writer's name, the list hint.
inline constexpr std::uint8_t row_plain = 0, row_writer = 1, row_hint = 2;
inline constexpr std::size_t max_header_rows = 4;

struct TextKey {
    std::vector<std::pair<std::string, std::uint8_t>> lines;
    kemu::ui::strings::Text title = kemu::ui::strings::Text::literal("");
    std::uint64_t slot = 0;
    std::optional<std::uint16_t> item;
    bool editable = false;
    bool operator==(const TextKey&) const = default;
};

// "2026-03-01" → "01/03/2026"; anything that is not a calendar date stays as received.
std::string date_text(std::string_view date);
// The header before wrapping: who wrote it and when, then the hint for editable texts or "It is empty.".
std::string header_text(const TextWindowFacts& facts);
// The header's rows, wrapped by `measure` (width in px at text size 10), at most four.
std::vector<std::pair<std::string, std::uint8_t>> header_rows(const TextWindowFacts& facts,
                                                              const std::function<float(std::string_view)>& measure);
// "House List" for lists; the item's name without its article, each word capitalised; "Text" without a name.
kemu::ui::strings::Text text_title(bool list, std::uint16_t item);
TextKey text_key(const TextWindowFacts& facts, std::uint64_t slot, const std::function<float(std::string_view)>& measure);
// The header's height: 16 px a row, at least the 34 px item picture when there is one.
float header_height(const TextKey& key);
// The window's height: header, text area and the button row of editable windows.
float text_window_height(const TextKey& key);

}  // namespace vandel::app::dialogs::text_windows
