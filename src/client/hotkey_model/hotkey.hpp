#pragma once
// The hotkey-manager lines of a character: a key combination that says a text or uses an item, kept in
// the order the player made them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "client/hotkey_model/key_combo.hpp"
#include "platform/keys.hpp"

namespace vandel::hotkey_model {

// How an item is used; the keywords name the modes in the hotkeys and action-bar files.
enum class ItemUseMode : std::uint8_t { Use, OnSelf, OnTarget, WithCrosshair };

std::string_view item_mode_keyword(ItemUseMode mode);
// Exact and case-sensitive: "item", "item-self", "item-target", "item-with".
std::optional<ItemUseMode> item_mode_from_keyword(std::string_view keyword);

// With `send` the text is spoken at once; without it the text only fills the chat line.
struct Say {
    std::string text;
    bool send = false;
    bool operator==(const Say&) const = default;
};

struct Item {
    std::uint16_t id = 0;    // never 0
    std::uint8_t count = 1;  // 1-255
    ItemUseMode mode = ItemUseMode::Use;
    bool operator==(const Item&) const = default;
};

using HotkeyAction = std::variant<Say, Item>;

struct Hotkey {
    KeyCombo combo;  // always holds a key
    HotkeyAction action;
    bool operator==(const Hotkey&) const = default;
};

struct HotkeyConfig {
    std::vector<Hotkey> lines;  // file order; duplicates allowed, the first wins

    // The line a key press fires: the first with exactly the pressed combination; failing that, while
    // Ctrl is held, the first line for the same key, Shift and Alt without Ctrl.
    const Hotkey* matching(kemu::platform::Key key, kemu::platform::Modifiers mods) const;

    bool operator==(const HotkeyConfig&) const = default;
};

}  // namespace vandel::hotkey_model
