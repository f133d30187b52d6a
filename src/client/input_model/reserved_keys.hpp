#pragma once
// The key combinations the client keeps for itself (the Ctrl shortcuts, walking and turning), which
// hotkeys and action-bar cells may not use, and the label that names what holds one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/hotkey_model/key_combo.hpp"
#include "client/input_model/shortcuts.hpp"

namespace vandel::input_model::reserved_keys {

inline constexpr std::uint8_t kNoShortcut = 255;

struct ReservedKey {
    std::string label;
    std::uint8_t shortcut = kNoShortcut;  // the shortcut id, or kNoShortcut for a walking key
    std::uint8_t category = 0;
    hotkey_model::KeyCombo combo;
    bool operator==(const ReservedKey&) const = default;
};

// The shortcuts in their display order, each with its set override or else its default (Log out twice,
// on L and Q, while it has no set override); then the walking and turning keys, with the twelve WASD keys
// when WASD walking is on.
std::vector<ReservedKey> reserved_keys(bool wasd_walking, const shortcuts::Overrides& overrides);

// What holds the combination: the shortcut it fires, else the walking key with exactly that combination;
// none for a free (or unset) combination.
std::optional<std::string> reserved_label(const hotkey_model::KeyCombo& combo, bool wasd_walking,
                                          const shortcuts::Overrides& overrides);

}  // namespace vandel::input_model::reserved_keys
