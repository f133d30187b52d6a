#pragma once
// Key combinations and their one text form ("Ctrl+", "Shift+", "Alt+" in that order, then the key name),
// shared by every file and screen that stores or shows a key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.hpp"

namespace vandel::hotkey_model {

// Four one-byte fields compared field by field. The optional form (no key) keeps 2 in `ctrl`.
struct KeyCombo {
    std::uint8_t ctrl = 0;
    std::uint8_t shift = 0;
    std::uint8_t alt = 0;
    kemu::platform::Key key = kemu::platform::Key::Unknown;
    bool operator==(const KeyCombo&) const = default;

    // The optional form's "no key".
    static constexpr KeyCombo none() { return KeyCombo{2, 0, 0, kemu::platform::Key::Unknown}; }
    bool is_none() const { return ctrl == 2; }
};

// "A".."Z", "0".."9", "Left", ..., "F1".."F12", "Numpad0".., "Home", ..., "Minus"; none for the key
// without a name.
std::optional<std::string_view> key_name(kemu::platform::Key key);

// The modifiers that are held, then the key's name ("?" for the key without one).
std::string combo_label(const KeyCombo& combo);

// The inverse: parts split at '+', untrimmed; modifier parts anywhere, the last other part names the key.
// None when no part names a key.
std::optional<KeyCombo> combo_from_label(std::string_view label);

}  // namespace vandel::hotkey_model
