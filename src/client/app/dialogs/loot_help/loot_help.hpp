#pragma once
// The window that explains the loot pouches: its prose, wrapped to the window's width at the current text
// zoom, and the window's height from the rows that gives. UI thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vandel::app::dialogs::loot_help {

// Nine paragraphs, one a line, each starting with a bullet.
extern const std::string_view prose;
inline constexpr std::string_view heading = "The five LOOT slots are your loot pouches.";
inline constexpr float wrap_width = 308, row_pitch = 16, window_width = 320;

// Every paragraph wrapped by `measure` (width in px at text size 10), all rows in order.
std::vector<std::string> prose_rows(const std::function<float(std::string_view)>& measure);
// 16 px a row and 96 px of title, heading, margins and the button.
float window_height(std::size_t rows);

}  // namespace vandel::app::dialogs::loot_help
