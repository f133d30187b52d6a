/*
 * Turns key combinations into labels and back, with one name table serving both directions.
 * `key_name` indexes it by a key's numeric value and `key_named` searches it for that index, so
 * the two agree without a second list. `combo_label` puts the modifiers first; `combo_from_label`
 * walks the '+'-separated parts and takes them in any order.
 */
#include "client/hotkey_model/key_combo.hpp"

#include <array>

namespace vandel::hotkey_model {
namespace {

using kemu::platform::Key;

// Entry i names the key whose value is i, so the order must follow the `Key` values: a name
// inserted in the middle would rename every later key.
constexpr std::array<std::string_view, kemu::platform::kKeyCount - 1> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down", "Space", "Enter", "Escape", "Tab", "Backspace",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",
    "Home", "End", "Delete", "PageUp", "PageDown", "Equal", "Minus",
};

std::optional<Key> key_named(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> key_name(Key key) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= kNames.size()) return std::nullopt;
    return kNames[index];
}

std::string combo_label(const KeyCombo& combo) {
    std::string label;
    // Tests for 1 rather than nonzero because `none()` stores 2 here, which must not print as
    // Ctrl.
    if (combo.ctrl == 1) label += "Ctrl+";
    if (combo.shift != 0) label += "Shift+";
    if (combo.alt != 0) label += "Alt+";
    label += key_name(combo.key).value_or("?");
    return label;
}

std::optional<KeyCombo> combo_from_label(std::string_view label) {
    KeyCombo combo;
    std::optional<std::optional<Key>> last_key;  // outer: a key part was seen; inner: it named a key
    for (std::size_t start = 0;;) {
        const std::size_t plus = label.find('+', start);
        const std::string_view part = label.substr(start, plus == std::string_view::npos ? plus : plus - start);
        if (part == "Ctrl") combo.ctrl = 1;
        else if (part == "Shift") combo.shift = 1;
        else if (part == "Alt") combo.alt = 1;
        else last_key = key_named(part);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    // The last part that is no modifier decides, even after a good one: "A+Foo" and "Ctrl+" give
    // none, "Foo+A" gives A.
    if (!last_key || !*last_key) return std::nullopt;
    combo.key = **last_key;
    return combo;
}

}  // namespace vandel::hotkey_model
