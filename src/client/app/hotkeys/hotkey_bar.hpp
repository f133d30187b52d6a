#pragma once
// Small helpers of the action bars on screen: which cell a widget path names, and a cell text cut to fit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vandel::app::hotkeys {

// The root of the bars on screen; a cell's path is "hud/actionbars/<bar>/<cell>".
inline constexpr std::string_view kActionBarsRoot = "hud/actionbars";

// (bar, cell) of a cell's path; each number may carry a leading '+'. The numbers are not range-checked.
std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_action_cell(std::string_view path);

// Whether a byte of UTF-8 text begins a character (is no continuation byte): cell texts are cut and counted
// by characters.
inline bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The text whole when it has at most `max_chars` characters, else its first max_chars - 1 followed by '.'.
std::string hotkey_slot_label(std::string_view text, std::size_t max_chars);

}  // namespace vandel::app::hotkeys
