#pragma once
// The text of a character's hotkeys file: one line per hotkey, "combination|kind|third|fourth", where
// the say text is the last field so a '|' inside it needs no escaping.

#include <string>
#include <string_view>

#include "base/text.hpp"
#include "client/hotkey_model/hotkey.hpp"

namespace vandel::hotkey_model {

// Never fails: blank lines, '#' comments and lines that do not parse are skipped. `lines`, when given,
// counts the hotkey lines taken and those that did not parse (comments are neither).
HotkeyConfig decode_hotkeys(std::string_view text, kemu::base::Decoded* lines = nullptr);

// One line per hotkey in list order, each ended by '\n'.
std::string encode_hotkeys(const HotkeyConfig& config);

}  // namespace vandel::hotkey_model
