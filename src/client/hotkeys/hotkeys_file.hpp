#pragma once
// The text of a character's hotkeys file: one line per hotkey, "combination|kind|third|fourth", where
// the say text is the last field so a '|' inside it needs no escaping.

#include <string>
#include <string_view>

#include "client/hotkeys/hotkey.hpp"

namespace vandel::hotkeys {

// Never fails: blank lines, '#' comments and lines that do not parse are skipped.
HotkeyConfig decode_hotkeys(std::string_view text);

// One line per hotkey in list order, each ended by '\n'.
std::string encode_hotkeys(const HotkeyConfig& config);

}  // namespace vandel::hotkeys
