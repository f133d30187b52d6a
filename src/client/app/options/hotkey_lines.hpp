#pragma once
// The rows of the Options window's hotkeys page: the reserved keys grouped by category for "Keys in use",
// and the action-bar cells and hotkey-manager lines for "My hotkeys", each with its unique row id.

#include <cstdint>
#include <string>
#include <vector>

#include "client/app/options/hotkeys_page_state.hpp"
#include "client/input_model/reserved_keys.hpp"

namespace vandel::app::options {

// One reserved key in use.
struct KeyUsage {
    std::string key_label;
    std::string name;
    std::string category;
    std::uint8_t shortcut = 255;
    bool operator==(const KeyUsage&) const = default;
};

// The reserved keys by category, in the order Movement, Others, Fighting (auto-move), Display, Menu, each
// category in the reserved keys' own order.
std::vector<KeyUsage> key_usages(const std::vector<input_model::reserved_keys::ReservedKey>& reserved);

// "Keys in use": a header before each change of category; headers "g{n}" and rows "r{n}" numbered apart.
std::vector<HotkeyLine> usage_list_lines(const std::vector<KeyUsage>& usages);

// "My hotkeys": headers "bar{n}" (the number after "Action bar ") or "barother", cells "b{bar}s{cell}",
// hotkey-manager lines "l{index}".
std::vector<HotkeyLine> mine_list_lines(const std::vector<MineLine>& mine);

// The key label a row shows while its key is being captured.
inline constexpr std::string_view kPressAKey = "Press a key\u2026";

}  // namespace vandel::app::options
